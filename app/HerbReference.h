// SPDX-License-Identifier: MIT
// The herb reference behind the pages 按药查方, 方剂对比 and 古今剂量, one per
// window: the herb index of the working copy, built once per run off the
// window's thread; a query read, its formulas found and its herbs checked;
// two formulas compared; a formula's doses converted; and the formulas the
// pickers offer. What it gives out is
// the herbs library's own types. It reads the working copy on connections of
// its own, each held only as long as one read: the window passes down the
// file's name and the composition key.
#pragma once

#include "herbs/FormulaComparison.h"
#include "herbs/FormulaDoses.h"
#include "herbs/HerbIndex.h"
#include "herbs/HerbQuery.h"
#include "herbs/PrescriptionCheck.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class HerbIndexLoader;

// A formula as a picker offers it: its name and the keys it is found by
// (its folded name, its pinyin in full and as initials), lower case.
struct FormulaChoice
{
    qint64 number = 0;
    QString name;
    QString keys;
};

class HerbReference : public QObject
{
    Q_OBJECT

public:
    HerbReference(QString workingFile, QString compositionKey, QObject *parent = nullptr);
    ~HerbReference() override;

    // Starts building the index unless it is built or being built.
    void load();
    // Stops a build under way and waits until it has let go of the working copy.
    void stopLoading();
    bool isReady() const { return bool(m_index); }

    // A query as typed. Reading and checking need no index; search finds
    // nothing until the index is built.
    HerbQuery readQuery(const QString &text) const;
    // The hits refer to the index, which lives as long as the reference.
    FormulaHits search(const HerbQuery &query) const;
    static PrescriptionCheck check(const HerbQuery &query);
    static PrescriptionCheck check(const Prescription &prescription);
    // The line shown above the check.
    static QString checkNotice() { return prescriptionCheckNotice(); }

    // Two formulas by 编号, read afresh from the working copy. Throws
    // UserError when one is no longer there, DatabaseError when the copy
    // cannot be read.
    FormulaComparison compare(qint64 first, qint64 second) const;
    // One formula by 编号, read afresh from the working copy; throws as
    // compare does.
    FormulaDetails formulaDetails(qint64 number) const;
    // The 方名 of the formulas whose composition could not be deciphered:
    // no query finds them. Empty until built.
    QStringList unreadableFormulas() const;

    // The herb table's entry a name names, or -1; an entry's name and its
    // facts as the herb pages show them.
    static int herbEntry(const QString &name);
    static QString herbName(int entry);
    static QString herbFacts(int entry);

    // One formula's doses for converting them, read afresh from the working
    // copy; throws as compare does.
    DosedFormula dosedFormula(qint64 number) const;
    // The published conversions (data/doses/), the catalogue's own grams first.
    static const std::vector<DoseScheme> &doseSchemes();
    static DoseComparison compareDoses(const DosedFormula &formula, const std::vector<const DoseScheme *> &schemes,
                                       int servings);

    // Every formula of the index, in catalogue order; empty until built.
    const std::vector<FormulaChoice> &formulaChoices() const { return m_choices; }
    // The formulas that what a picker holds fits: the one so named (in
    // either character set), else those whose full pinyin or initials it is,
    // else those whose keys hold it, as the completion list shows them.
    std::vector<qint64> formulasFitting(const QString &typed) const;

Q_SIGNALS:
    void progress(int done, int total);
    void ready();
    void failed(const QString &message);

private:
    void loaderFinished();
    QString nameOf(qint64 number) const;
    [[noreturn]] void formulaGone(qint64 number) const;

    QString m_workingFile;
    QString m_compositionKey;
    std::unique_ptr<HerbMatcher> m_matcher;
    HerbIndexLoader *m_loader = nullptr;
    std::shared_ptr<const HerbIndex> m_index;
    std::vector<FormulaChoice> m_choices;
};
