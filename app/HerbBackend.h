// SPDX-License-Identifier: MIT
// What the herb pages ask of the herbs library, in one place: the herb
// index built once per run off the window's thread, a herb query with its
// ranked formulas and its check, the comparison of two formulas, and the
// formula names that the pickers complete on. One object serves both pages.
#pragma once

#include "herbs/FormulaComparison.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HerbIndex;
class HerbIndexLoader;
class HerbMatcher;
class SqliteDatabase;

struct HerbQueryAnswer
{
    QString reading;                  // how the query was read, for the user
    std::vector<FormulaHit> formulas; // best first; empty until the index is built
    QString checkText;                // never empty
};

// A formula as a picker offers it: its name and the keys typed to find it
// (its pinyin in full and as initials).
struct FormulaChoice
{
    qint64 id = 0;
    QString name;
    QString keys;
};

class HerbBackend : public QObject
{
    Q_OBJECT

public:
    // databaseFile: the working copy of the catalogue, read on a thread of
    // the index's own with a connection of its own. database: the window's
    // connection, for the 功用 and 主治 of two formulas compared. key: the
    // compositions' key.
    HerbBackend(QString databaseFile, std::function<const SqliteDatabase &()> database, QString key,
                QObject *parent = nullptr);
    ~HerbBackend() override;

    // Starts building the index unless it is built or being built.
    void load();
    // Stops a build under way and waits until it has let go of the working copy.
    void stopLoading();
    bool isReady() const;

    // The line shown above the check.
    static QString checkNotice();
    // A query as typed. Before the index is built the formulas are empty;
    // the check needs no index.
    HerbQueryAnswer query(const QString &text) const;
    // Raises DatabaseError when the catalogue cannot be read.
    std::optional<FormulaComparison> compare(qint64 idA, qint64 idB) const;
    const std::vector<FormulaChoice> &formulas() const;
    // The formula that a picker's text names: its name in either character
    // set, or its pinyin in full or as initials.
    std::optional<qint64> findFormula(const QString &text) const;
    // Text folded as the pickers compare it: case, and traditional
    // characters as simplified.
    static QString folded(const QString &text);

Q_SIGNALS:
    void progress(int done, int total);
    void ready();
    void failed(const QString &message);

private:
    void loaderFinished();

    QString m_databaseFile;
    std::function<const SqliteDatabase &()> m_database;
    QString m_key;
    std::unique_ptr<HerbMatcher> m_matcher;
    HerbIndexLoader *m_loader = nullptr;
    std::shared_ptr<const HerbIndex> m_index;
    std::vector<FormulaChoice> m_formulas;
};
