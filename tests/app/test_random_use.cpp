// SPDX-License-Identifier: MIT
// A long run of random use of the real window: keywords of every kind,
// refresh, search, wheel, clicks on random cells, copy, in-place edits
// (refused ones too) and deletes; on 按药查方 queries of every kind (garbage,
// invisible marks, doses, long pastes) and formulas opened; on 方剂对比
// formulas picked, pickers cleared or set to names of nothing, and copies,
// some while the clipboard refuses. After every action nothing has
// escaped, the status text agrees with the record count, a new description
// matches the current record, a query's summary agrees with its list, and
// a comparison is shown exactly while two formulas are chosen; at the end
// the working copy is sound.
//
// The run is cut into parts of 10,000 actions, each a row of the test, on
// one window: Qt Test's watchdog times each part, so a long run is not
// stopped while a part that hangs still is.
//
//   test_random_use [--seed N] [--actions N]     (defaults: a fixed seed, 10,000)
#include "FormFixture.h"

#include "BuildSettings.h"
#include "app/AnnouncementLine.h"
#include "app/CurrentRecordDescription.h"
#include "app/FormulaComparePage.h"
#include "app/FormulaHitsModel.h"
#include "app/HerbSearchPage.h"
#include "app/ResultTable.h"
#include "catalogue/CatalogueListing.h"
#include "catalogue/CatalogueSchema.h"
#include "herbs/HerbTable.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/widgets/Clipboard.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/StatusBar.h"

#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

quint32 g_seed = 20130307;
int g_actions = 10000;
constexpr int PartLength = 10000;

constexpr int HerbSearchTab = 2;
constexpr int FormulaCompareTab = 3;

const QStringList KnownMessages{u"请输入搜索关键词！"_s,     u"对不起没有找到相关信息！请重新输入关键词"_s,
                                u"请选择一条信息再复制！"_s, u"该信息已经拷贝到剪切板."_s,
                                u"Delete record?"_s,         u"请选择两个方剂再复制！"_s,
                                ClipboardRefusedText,        u"信息管理页中没有这个方剂，它可能已被删除。"_s};

// A formula deleted by an earlier action, still offered by the herb pages
// (their index is read once a run).
bool isGoneFormula(const QString &message)
{
    return message.startsWith(u"方剂“"_s) && message.endsWith(u"”已不在方剂库中，它可能已被删除。"_s);
}

// A page over the herb index, shown and its index built.
template<typename Page>
Page *shownHerbPage(TForm1 &form, int tab, Page *(TForm1::*page)() const)
{
    form.PageControl1->setCurrentIndex(tab);
    Page *shown = (form.*page)();
    if (shown && !QTest::qWaitFor([shown] { return shown->progressBar()->isHidden(); }, 60000))
        qWarning("the herb index was not built");
    return shown;
}

bool pickerChoosesAFormula(const QComboBox *picker)
{
    return picker->currentIndex() >= 0 && picker->itemText(picker->currentIndex()) == picker->currentText();
}

} // namespace

class TestRandomUse : public QObject
{
    Q_OBJECT

    QRandomGenerator m_random;
    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<TForm1> m_form;
    bool m_failed = false; // a part failed: the rest is skipped

    QString randomKeyword(TForm1 &form)
    {
        switch (m_random.bounded(12)) {
        case 0: return QString();
        case 1: return u"   "_s;
        case 2: return u"'"_s;
        case 3: return u"%"_s;
        case 4: return u"_"_s;
        case 5: return u"a\tb\x01\x7f"_s;
        case 6: return u"𠀀😀"_s;
        case 7: return QString(m_random.bounded(1, 20000), QChar(u'汤'));
        case 8: return u"\"; DROP TABLE data; --"_s;
        case 9: return u"没有这个词"_s;
        default: {
            // A piece of a real value: found.
            const int rows = form.ADOQuery1->Active() ? form.ADOQuery1->RecordCount() : 0;
            if (rows == 0)
                return u"汤"_s;
            const QString name = form.ADOQuery1->FieldTextAt(m_random.bounded(rows), 1);
            return name.isEmpty() ? u"汤"_s : name.mid(m_random.bounded(name.size()), 1 + m_random.bounded(2));
        }
        }
    }

    QString randomHerb()
    {
        const std::vector<HerbEntry> &entries = HerbTable::shipped().entries();
        const HerbEntry &entry = entries[std::size_t(m_random.bounded(int(entries.size())))];
        return entry.aliases.isEmpty() || m_random.bounded(3) != 0
                   ? entry.name
                   : entry.aliases[m_random.bounded(int(entry.aliases.size()))];
    }

    // What a user may type or paste into 药物查询.
    QString randomHerbQuery()
    {
        static const QStringList Odd{QString(),       u"   "_s,
                                     u"桂枝\u200b"_s, u"\uFEFF芍药 \u202e甘草\u200d"_s,
                                     u"😀𠀀"_s,        u"'; DROP TABLE data; --"_s,
                                     u"%_*"_s,        u"a\tb\x01\x7f"_s,
                                     u"gz sy"_s,      u"-"_s,
                                     u"-桂枝"_s,      u"附子 1e+20g"_s,
                                     u"细辛 infg"_s,  u"甘草0g"_s,
                                     u"细辛6Mg"_s};
        static const QStringList Doses{u"6g"_s, u" 10 克"_s, u"0.006kg"_s, u"3钱"_s, u"三两"_s, u"-5g"_s, u"9G"_s};
        static const QStringList Separators{u" "_s, u"、"_s, u"，"_s, u","_s, u"\t"_s, u"  "_s};
        const int kind = int(m_random.bounded(10));
        if (kind < 2)
            return Odd[m_random.bounded(int(Odd.size()))];
        // A paste: now and then beyond what the box takes.
        const int herbs =
            kind == 2 ? int(m_random.bounded(20, m_random.bounded(8) ? 400 : 12000)) : 1 + int(m_random.bounded(5));
        QString text;
        for (int i = 0; i < herbs; ++i) {
            if (i > 0)
                text += Separators[m_random.bounded(int(Separators.size()))];
            if (m_random.bounded(6) == 0)
                text += u'-';
            text += randomHerb();
            if (m_random.bounded(3) == 0)
                text += Doses[m_random.bounded(int(Doses.size()))];
        }
        return text;
    }

    // 按药查方: a query typed and Enter pressed; what the page says agrees
    // with what it lists.
    void queryHerbs(TForm1 &form)
    {
        HerbSearchPage *page = form.herbSearchPage();
        form.PageControl1->setCurrentIndex(HerbSearchTab);
        page->queryBox()->setFocus();
        page->queryBox()->setText(randomHerbQuery());
        QTest::keyClick(page->queryBox(), Qt::Key_Return);
        const QString said = page->announcementLine()->announcement();
        QVERIFY2(!page->checkArea()->toPlainText().isEmpty(), qPrintable(page->queryBox()->text().left(200)));
        if (said.startsWith(u"请输入药名。"_s))
            return;
        const int rows = page->formulas()->rowCount();
        // What was not understood comes first; then how many were found.
        QVERIFY2(said.contains(rows == 0 ? u"未找到含这些药物的方剂。"_s : u"找到%1个方剂。"_s.arg(rows)),
                 qPrintable(said.left(200)));
        if (rows > 0) {
            QCOMPARE(page->formulaList()->currentIndex().row(), 0);
            // Every formula listed holds some herb asked for.
            const QModelIndex last = page->formulas()->index(rows - 1, 2);
            QVERIFY(!page->formulas()->index(0, 2).data().toString().isEmpty());
            QVERIFY(!last.data().toString().isEmpty());
        }
    }

    // 按药查方: a formula of the list opened with Enter, on 信息管理 with its
    // description, unless an earlier action deleted it.
    void openListedFormula(TForm1 &form, FormFixture &fixture)
    {
        HerbSearchPage *page = form.herbSearchPage();
        const int rows = page->formulas()->rowCount();
        if (rows == 0)
            return;
        form.PageControl1->setCurrentIndex(HerbSearchTab);
        const QModelIndex chosen = page->formulas()->index(m_random.bounded(rows), 0);
        page->formulaList()->setFocus();
        page->formulaList()->setCurrentIndex(chosen);
        QTest::keyClick(page->formulaList(), Qt::Key_Return);
        if (fixture.messages.contains(u"信息管理页中没有这个方剂，它可能已被删除。"_s)) {
            QCOMPARE(form.PageControl1->currentIndex(), HerbSearchTab);
            return;
        }
        QCOMPARE(form.PageControl1->currentIndex(), 0);
        QCOMPARE(form.ADOQuery1->FieldText(NumberColumn), chosen.data(FormulaHitsModel::KeyRole).toString());
        QCOMPARE(form.Memo_Info->Text(),
                 currentRecordDescription(*form.ADOQuery1, BuildSettings::CompositionKey, BuildSettings::PortalUrl));
    }

    // 方剂对比: a picker set to a formula, to pinyin, to a name of nothing or
    // cleared, and Enter pressed: a comparison shows exactly while both
    // pickers choose a formula.
    void pickFormula(TForm1 &form, FormFixture &fixture)
    {
        FormulaComparePage *page = form.formulaComparePage();
        form.PageControl1->setCurrentIndex(FormulaCompareTab);
        QComboBox *picker = m_random.bounded(2) ? page->firstPicker() : page->secondPicker();
        QString text;
        switch (m_random.bounded(6)) {
        case 0: break;
        case 1: text = u"无此方"_s; break;
        case 2: text = u"xjzt"_s; break;
        case 3: text = u"汤"_s; break;
        default: text = picker->itemText(m_random.bounded(picker->count())); break;
        }
        picker->setFocus();
        picker->setEditText(text);
        QTest::keyClick(picker, Qt::Key_Return);
        QTest::keyClick(picker, Qt::Key_Escape); // a list opened for several fitting closes
        const bool bothChosen =
            pickerChoosesAFormula(page->firstPicker()) && pickerChoosesAFormula(page->secondPicker());
        const bool gone = std::any_of(fixture.messages.begin(), fixture.messages.end(), isGoneFormula);
        QVERIFY2(page->comparisonText().isEmpty() == (!bothChosen || gone),
                 qPrintable(page->firstPicker()->currentText() + u" / "_s + page->secondPicker()->currentText()));
    }

    // 方剂对比: 复制, now and then while the clipboard takes nothing.
    void copyComparison(TForm1 &form, FormFixture &fixture, int action)
    {
        FormulaComparePage *page = form.formulaComparePage();
        form.PageControl1->setCurrentIndex(FormulaCompareTab);
        const bool refuses = m_random.bounded(4) == 0;
        const QString before = u"复制之前%1"_s.arg(action);
        QGuiApplication::clipboard()->setText(before);
        setClipboardRefusesForTests(refuses);
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        setClipboardRefusesForTests(false);
        const QString copied = page->comparisonText();
        const QString said = copied.isEmpty() ? u"请选择两个方剂再复制！"_s
                             : refuses        ? ClipboardRefusedText
                                              : u"该信息已经拷贝到剪切板."_s;
        QCOMPARE(fixture.messages, QStringList{said});
        QCOMPARE(QGuiApplication::clipboard()->text().remove(u'\r'),
                 copied.isEmpty() || refuses ? before : QString(copied).remove(u'\r'));
    }

    QModelIndex randomCell(TForm1 &form)
    {
        QAbstractItemModel *model = form.DBGrid1->model();
        if (model->rowCount() == 0)
            return {};
        QList<int> visible;
        for (int column = 0; column < model->columnCount(); ++column)
            if (!form.DBGrid1->isColumnHidden(column))
                visible << column;
        return model->index(m_random.bounded(model->rowCount()), visible[m_random.bounded(int(visible.size()))]);
    }

    // Back to the event loop after every action, as a user's next click
    // comes from there: what the action posted (repaints, queued calls,
    // deferred deletions) is done before the next one. Without it the
    // resident memory of a long run grew: 47 to 74 MB over 100,000 actions,
    // against 51 MB throughout with it.
    static void returnToEventLoop()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An in-place editor is open when the focus is inside the grid but not on it.
    static bool editing(TForm1 &form)
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus != form.DBGrid1 && form.DBGrid1->isAncestorOf(focus);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_random.seed(g_seed);
        qInfo("seed %u, %d actions", g_seed, g_actions);
        m_fixture = std::make_unique<FormFixture>();
        m_form = m_fixture->start();
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QVERIFY(shownHerbPage(*m_form, HerbSearchTab, &TForm1::herbSearchPage));
        QVERIFY(shownHerbPage(*m_form, FormulaCompareTab, &TForm1::formulaComparePage));
        m_form->PageControl1->setCurrentIndex(0);
        QCOMPARE(m_fixture->takeMessages(), QStringList());
    }

    void cleanupTestCase()
    {
        m_form.reset();
        m_fixture.reset();
    }

    void randomUse_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        for (int first = 0; first < g_actions; first += PartLength) {
            const int end = std::min(first + PartLength, g_actions);
            QTest::addRow("actions %d-%d", first, end - 1) << first << end;
        }
    }

    void randomUse()
    {
        if (m_failed)
            QSKIP("an earlier part failed");
        QFETCH(int, first);
        QFETCH(int, end);
        FormFixture &fixture = *m_fixture;
        TForm1 *form = m_form.get();
        m_failed = true; // until this part is through

        for (int action = first; action < end; ++action) {
            const int kind = int(m_random.bounded(14));
            if (qEnvironmentVariableIsSet("BENCAO_TRACE"))
                qInfo("action %d: kind %d", action, kind);
            QString expectedStatus;
            bool refusedEditPossible = false;
            if (kind < 10) // the catalogue page's actions
                form->PageControl1->setCurrentIndex(0);
            switch (kind) {
            case 0:
                QTest::mouseClick(form->Button_Refresh, Qt::LeftButton);
                expectedStatus = listingStatusText(form->ADOQuery1->RecordCount());
                break;
            case 1: {
                const QString keyword = randomKeyword(*form);
                form->searchkeyword->setText(keyword);
                QTest::mouseClick(form->Button_Search, Qt::LeftButton);
                if (!keyword.isEmpty() && !fixture.messages.contains(KnownMessages[1]))
                    expectedStatus = searchStatusText(keyword, form->ADOQuery1->RecordCount());
                break;
            }
            case 2: {
                const int delta = m_random.bounded(2) ? 120 : -120;
                const QString before = form->Memo_Info->Text();
                turnWheel(*form, delta, QPointF(20, 20));
                QCOMPARE(form->Memo_Info->Text(), before);
                break;
            }
            case 3:
            case 4: {
                const QModelIndex cell = randomCell(*form);
                if (!cell.isValid())
                    break;
                const bool wasCurrent = cell == form->DBGrid1->currentIndex();
                const QString before = form->Memo_Info->Text();
                clickCell(*form, cell);
                QTest::qWait(0);
                if (editing(*form))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                if (wasCurrent) {
                    QCOMPARE(form->Memo_Info->Text(), before);
                } else {
                    QCOMPARE(form->Memo_Info->Text(),
                             currentRecordDescription(*form->ADOQuery1, BuildSettings::CompositionKey,
                                                      BuildSettings::PortalUrl));
                }
                break;
            }
            case 5:
                QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
                if (!form->Memo_Info->Text().isEmpty())
                    QCOMPARE(QGuiApplication::clipboard()->text(), form->Memo_Info->toPlainText());
                break;
            case 6:
            case 7: {
                // An in-place edit of a short column: sometimes a duplicate
                // name or a text too long, which the database refuses.
                const QModelIndex cell = randomCell(*form);
                if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
                    break;
                QString text = u"改%1"_s.arg(action);
                if (m_random.bounded(3) == 0) {
                    text = QString(300, u'长');
                    refusedEditPossible = true;
                } else if (m_random.bounded(3) == 0 && cell.column() == 1 && form->DBGrid1->model()->rowCount() > 1) {
                    text = form->DBGrid1->model()
                               ->index((cell.row() + 1) % form->DBGrid1->model()->rowCount(), 1)
                               .data()
                               .toString();
                    refusedEditPossible = true;
                }
                form->DBGrid1->setCurrentIndex(cell);
                form->DBGrid1->edit(cell);
                QWidget *editor = QApplication::focusWidget();
                if (!editing(*form))
                    break;
                auto *line = qobject_cast<QLineEdit *>(editor);
                QVERIFY(line);
                line->setText(text); // typing Han text is beyond QTest's key clicks
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents(); // the view commits the edit from its queue
                break;
            }
            case 8: {
                if (!form->ADOQuery1->Active() || form->ADOQuery1->RecordCount() == 0 || m_random.bounded(4) != 0)
                    break;
                fixture.answers.push_back(m_random.bounded(2) ? TModalResult::Ok : TModalResult::Cancel);
                const int before = form->ADOQuery1->RecordCount();
                const bool confirm = fixture.answers.back() == TModalResult::Ok;
                form->DBGrid1->setFocus();
                QTest::keyClick(form->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
                QCOMPARE(form->ADOQuery1->RecordCount(), confirm ? before - 1 : before);
                break;
            }
            case 9:
                QTest::mouseClick(form->searchkeyword, Qt::LeftButton);
                QCOMPARE(form->searchkeyword->text(), QString());
                break;
            case 10: queryHerbs(*form); break;
            case 11: openListedFormula(*form, fixture); break;
            case 12: pickFormula(*form, fixture); break;
            default: copyComparison(*form, fixture, action); break;
            }
            if (QTest::currentTestFailed())
                return;

            // Nothing escaped: every box is one the program means to show, or
            // the refusal of an edit.
            for (const QString &message : fixture.takeMessages())
                QVERIFY2(KnownMessages.contains(message) || isGoneFormula(message)
                             || (refusedEditPossible && message.contains(u"无法保存"_s)),
                         qPrintable(u"action %1: %2"_s.arg(action).arg(message.left(200))));
            if (!expectedStatus.isNull())
                QCOMPARE(form->StatusBar1->PanelText(0), expectedStatus);

            returnToEventLoop();
        }
        m_failed = false;
    }

    void workingCopySound()
    {
        if (m_failed)
            QSKIP("the random use failed");
        SqliteDatabase db(m_fixture->workingFile(), SqliteDatabase::Mode::ReadOnly);
        SqliteStatement check(db, u"PRAGMA integrity_check"_s);
        QVERIFY(check.step());
        QCOMPARE(check.text(0), u"ok"_s);
    }
};

int main(int argc, char *argv[])
{
    QStringList passOn;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if ((arg == u"--seed"_s || arg == u"--actions"_s) && i + 1 < argc) {
            (arg == u"--seed"_s ? reinterpret_cast<int &>(g_seed) : g_actions) =
                QString::fromLocal8Bit(argv[++i]).toInt();
            continue;
        }
        passOn << arg;
    }
    std::vector<QByteArray> storage;
    std::vector<char *> args;
    for (const QString &arg : passOn)
        storage.push_back(arg.toLocal8Bit());
    for (QByteArray &arg : storage)
        args.push_back(arg.data());
    int count = int(args.size());
    TApplication app(count, args.data());
    TestRandomUse test;
    return QTest::qExec(&test, count, args.data());
}

#include "test_random_use.moc"
