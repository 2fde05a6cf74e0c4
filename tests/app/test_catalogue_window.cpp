// SPDX-License-Identifier: MIT
// The main window driven as a user drives it: listing and search, the
// keyword box and Enter, the wheel and clicks over the grid, editing and
// deleting in place, the description and copying, and a working copy that
// disappears under the running program.
#include "FormFixture.h"

#include "BuildSettings.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/CompositionText.h"
#include "platform/data/SqliteDatabase.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/WindowActions.h"

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>
#include <utility>

namespace {

const QString ListingSql =
    u"Select 编号,方名,出处,分类,组成,方诀,功用,主治,用法,禁忌,方解,化裁,附方,附注,文献 from data"_s;
const QString AllRecordsSql = u"Select * from data"_s;
const QString EmptyKeywordText = u"请输入搜索关键词！"_s;
const QString NoMatchText = u"对不起没有找到相关信息！请重新输入关键词"_s;
const QString CopiedText = u"该信息已经拷贝到剪切板."_s;
const QString NothingToCopyText = u"请选择一条信息再复制！"_s;

// The labels of the description, positions 1 to 14 of every result.
const QStringList DescribedColumns{u"方名"_s, u"出处"_s, u"分类"_s, u"组成"_s, u"方诀"_s, u"功用"_s, u"主治"_s,
                                   u"用法"_s, u"禁忌"_s, u"方解"_s, u"化裁"_s, u"附方"_s, u"附注"_s, u"文献"_s};

// A row to insert: column name and value; a null QVariant stores NULL.
using Fields = QList<std::pair<QString, QVariant>>;

QString storedComposition(const QString &plain)
{
    return encipherComposition(plain, BuildSettings::CompositionKey);
}

QString portalUrl()
{
    return BuildSettings::PortalUrl;
}

QString sqlLiteral(const QVariant &value)
{
    if (value.isNull())
        return u"NULL"_s;
    return u'\'' + value.toString().replace(u'\'', u"''"_s) + u'\'';
}

void insertRow(TForm1 &form, const Fields &fields)
{
    QStringList names, values;
    for (const auto &[name, value] : fields) {
        names << name;
        values << sqlLiteral(value);
    }
    FormFixture::exec(form, u"INSERT INTO data (%1) VALUES (%2)"_s.arg(names.join(u','), values.join(u',')));
}

// The first column of the first row of a query on the working copy; nullopt
// when there is no row or the value is null.
std::optional<QString> scalar(TForm1 &form, const QString &sql)
{
    SqliteStatement statement(form.ADOConnection1->Database(), sql);
    if (!statement.step() || statement.isNull(0))
        return std::nullopt;
    return statement.text(0);
}

int countRows(TForm1 &form, const QString &where = QString())
{
    return scalar(form, u"SELECT count(*) FROM data "_s + where).value_or(u"-1"_s).toInt();
}

QString statement(TForm1 &form)
{
    return form.ADOQuery1->SQL().join(u'\n');
}

QString status(TForm1 &form)
{
    return form.StatusBar1->PanelText(0);
}

int gridRows(TForm1 &form)
{
    return form.DBGrid1->model()->rowCount();
}

QString gridText(TForm1 &form, int row, int column)
{
    return form.DBGrid1->model()->index(row, column).data().toString();
}

QStringList gridNames(TForm1 &form)
{
    QStringList names;
    for (int row = 0; row < gridRows(form); ++row)
        names << gridText(form, row, 1);
    names.sort();
    return names;
}

QString listingStatus(int count)
{
    return u"共"_s + QString::number(count) + u"条信息"_s;
}

// The keyword shown as typed inside a directional isolate.
QString searchStatus(const QString &keyword, int count)
{
    return u"关于\u2068"_s + keyword + u"\u2069的信息,共搜索到"_s + QString::number(count) + u"条"_s;
}

// What differs from the listing's columns; empty when the layout is right.
QString listingLayoutFault(TForm1 &form)
{
    TDBGrid &grid = *form.DBGrid1;
    if (grid.ColumnCount() != 15)
        return u"%1 columns"_s.arg(grid.ColumnCount());
    for (int i = 0; i < 15; ++i) {
        const bool shown = i >= 1 && i <= 3;
        if (grid.Columns(i).Visible() != shown)
            return u"column %1 %2"_s.arg(i).arg(shown ? u"hidden"_s : u"shown"_s);
    }
    if (grid.Columns(1).Width() != 150)
        return u"column 1 is %1 wide"_s.arg(grid.Columns(1).Width());
    for (int i : {2, 3})
        if (grid.Columns(i).Width() != 200)
            return u"column %1 is %2 wide"_s.arg(i).arg(grid.Columns(i).Width());
    return {};
}

// What differs from the search's columns; empty when the layout is right.
QString searchLayoutFault(TForm1 &form)
{
    TDBGrid &grid = *form.DBGrid1;
    if (grid.ColumnCount() != DataColumnCount)
        return u"%1 columns"_s.arg(grid.ColumnCount());
    for (int i = 0; i < DataColumnCount; ++i) {
        const bool shown = i != NumberColumn && i != SourceColumn;
        if (grid.Columns(i).Visible() != shown)
            return u"column %1 %2"_s.arg(i).arg(shown ? u"hidden"_s : u"shown"_s);
    }
    if (grid.Columns(NameColumn).Width() != 300)
        return u"column 1 is %1 wide"_s.arg(grid.Columns(NameColumn).Width());
    for (int i = CategoryColumn; i < DataColumnCount; ++i)
        if (grid.Columns(i).Width() != grid.DefaultColumnWidth(i))
            return u"column %1 is %2 wide, not %3"_s.arg(i)
                .arg(grid.Columns(i).Width())
                .arg(grid.DefaultColumnWidth(i));
    return {};
}

void refresh(TForm1 &form)
{
    QTest::mouseClick(form.Button_Refresh, Qt::LeftButton);
}

// The description as the window must show it, built from the 14 values.
QString expectedDescription(const QStringList &values)
{
    QString text;
    for (int i = 0; i < 14; ++i)
        text += u"\r\n【"_s + DescribedColumns[i] + u"】"_s + values[i] + u"\r\n"_s;
    return text + u"\r\n【推荐】知源堂 "_s + portalUrl() + u'/';
}

// A small catalogue whose rows each show one matching rule.
void useSearchCatalogue(TForm1 &form)
{
    FormFixture::exec(form, u"DELETE FROM data"_s);
    insertRow(form, {{u"方名"_s, u"麻黄汤"_s},
                     {u"出处"_s, u"《伤寒论》"_s},
                     {u"分类"_s, u"解表剂"_s},
                     {u"功用"_s, u"发汗解表"_s},
                     {u"主治"_s, u"外感风寒表实证"_s}});
    insertRow(form, {{u"方名"_s, u"桂枝汤"_s}, {u"功用"_s, u"解肌发表"_s}, {u"主治"_s, u"外感风寒表虚证"_s}});
    // Found only by its actions, or only by its indications.
    insertRow(form, {{u"方名"_s, u"安宁丸"_s}, {u"功用"_s, u"定志安魂"_s}, {u"主治"_s, u"心悸"_s}});
    insertRow(form,
              {{u"方名"_s, u"O'Brien散"_s}, {u"功用"_s, u"Reduce Fever"_s}, {u"主治"_s, u"ÄRZTE ΣΟΦΊΑ STRAẞE"_s}});
    insertRow(form, {{u"方名"_s, u"百分50%散"_s}, {u"主治"_s, u"a_b"_s}});
    insertRow(form, {{u"方名"_s, u"𠀀方"_s}, {u"功用"_s, u"𐐀𐐁"_s}});
    insertRow(form, {{u"方名"_s, u"空 格汤"_s}});
    // Words only in the source and the category.
    insertRow(form, {{u"方名"_s, u"平常饮"_s}, {u"出处"_s, u"《独见书》"_s}, {u"分类"_s, u"独门剂"_s}});
}

} // namespace

class TestCatalogueWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> fixture;

    std::unique_ptr<TForm1> shownForm() { return fixture->startShown(); }

    // A shown window whose keyword box has had the focus, so that Search is
    // the default button, holding the keyword; null when Search did not
    // become the default button.
    std::unique_ptr<TForm1> formWithKeyword(const QString &keyword, Qt::FocusReason reason = Qt::OtherFocusReason)
    {
        auto form = shownForm();
        form->searchkeyword->setFocus(reason);
        if (!QTest::qWaitFor([&] { return form->defaultButton() == form->Button_Search; }))
            return nullptr;
        form->searchkeyword->setText(keyword);
        return form;
    }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<FormFixture>();
        QGuiApplication::clipboard()->clear();
    }

    void cleanup() { fixture.reset(); }

    // ---- Listing and search -------------------------------------------------

    void startUpShowsTheListing()
    {
        auto form = fixture->start();
        QVERIFY2(fixture->messages.isEmpty(), qPrintable(fixture->messages.join(u'|')));
        QCOMPARE(statement(*form), ListingSql);
        const int total = countRows(*form);
        QVERIFY(total > 0);
        QCOMPARE(gridRows(*form), total);
        QCOMPARE(status(*form), listingStatus(total));
        const QString fault = listingLayoutFault(*form);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(form->Memo_Info->Text(), QString());
    }

    void refreshAfterSearchRestoresTheListing()
    {
        auto form = shownForm();
        searchFor(*form, u"汤"_s);
        QVERIFY(searchLayoutFault(*form).isEmpty());
        FormFixture::exec(*form, u"DELETE FROM data WHERE 编号 = (SELECT min(编号) FROM data)"_s);
        refresh(*form);
        QCOMPARE(statement(*form), ListingSql);
        const int total = countRows(*form);
        QCOMPARE(gridRows(*form), total);
        QCOMPARE(status(*form), listingStatus(total));
        const QString fault = listingLayoutFault(*form);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(fixture->messages.isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("found");
        const QStringList all{u"O'Brien散"_s, u"安宁丸"_s,  u"平常饮"_s, u"桂枝汤"_s,
                              u"百分50%散"_s, u"空 格汤"_s, u"麻黄汤"_s, u"𠀀方"_s};
        QTest::newRow("name") << u"麻黄"_s << QStringList{u"麻黄汤"_s};
        QTest::newRow("indications of two") << u"风寒"_s << QStringList{u"桂枝汤"_s, u"麻黄汤"_s};
        QTest::newRow("only in actions") << u"定志"_s << QStringList{u"安宁丸"_s};
        QTest::newRow("only in indications") << u"心悸"_s << QStringList{u"安宁丸"_s};
        QTest::newRow("only in source") << u"独见"_s << QStringList{};
        QTest::newRow("only in category") << u"独门"_s << QStringList{};
        QTest::newRow("ascii case") << u"rEDUCE"_s << QStringList{u"O'Brien散"_s};
        QTest::newRow("latin case") << u"ärzte"_s << QStringList{u"O'Brien散"_s};
        QTest::newRow("greek case") << u"σοφία"_s << QStringList{u"O'Brien散"_s};
        QTest::newRow("capital sharp s") << u"straße"_s << QStringList{u"O'Brien散"_s};
        QTest::newRow("case beyond BMP") << u"𐐩"_s << QStringList{u"𠀀方"_s};
        QTest::newRow("beyond BMP") << u"𠀀"_s << QStringList{u"𠀀方"_s};
        QTest::newRow("apostrophe") << u"'"_s << QStringList{u"O'Brien散"_s};
        QTest::newRow("doubled apostrophe") << u"''"_s << QStringList{};
        QTest::newRow("quote") << u"\""_s << QStringList{};
        QTest::newRow("statement in a keyword") << u"';DROP TABLE data;--"_s << QStringList{};
        QTest::newRow("percent is any run") << u"麻%汤"_s << QStringList{u"麻黄汤"_s};
        QTest::newRow("percent alone") << u"%"_s << all;
        QTest::newRow("underscore is one character") << u"麻_汤"_s << QStringList{u"麻黄汤"_s};
        QTest::newRow("underscore alone") << u"_"_s << all;
        QTest::newRow("literal percent still matches") << u"50%"_s << QStringList{u"百分50%散"_s};
        QTest::newRow("underscore in text") << u"a_b"_s << QStringList{u"百分50%散"_s};
        QTest::newRow("blank") << u" "_s << QStringList{u"O'Brien散"_s, u"空 格汤"_s};
        QTest::newRow("keyword not trimmed") << u" 麻黄"_s << QStringList{};
        QTest::newRow("backslash") << u"\\"_s << QStringList{};
        QTest::newRow("brackets") << u"[麻]"_s << QStringList{};
        QTest::newRow("tab") << u"\t"_s << QStringList{};
        QTest::newRow("line break") << u"麻\n黄"_s << QStringList{};
        QTest::newRow("zero character") << QString(QChar(0)) << QStringList{};
        QTest::newRow("control character") << QString(QChar(1)) << QStringList{};
        QTest::newRow("lone surrogate") << QString(QChar(0xD840)) << QStringList{};
        QTest::newRow("emoji") << u"😀"_s << QStringList{};
    }

    void search()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, found);
        found.sort();
        auto form = shownForm();
        useSearchCatalogue(*form);
        refresh(*form);
        const int total = countRows(*form);

        searchFor(*form, keyword);
        QCOMPARE(form->searchkeyword->text(), keyword);
        QCOMPARE(status(*form), searchStatus(keyword, int(found.size())));
        if (found.isEmpty()) {
            QCOMPARE(fixture->takeMessages(), QStringList{NoMatchText});
            QCOMPARE(statement(*form), AllRecordsSql);
            QCOMPARE(gridRows(*form), total);
        } else {
            QVERIFY2(fixture->messages.isEmpty(), qPrintable(fixture->messages.join(u'|')));
            QCOMPARE(form->ADOQuery1->FieldCount(), DataColumnCount);
            QCOMPARE(gridNames(*form), found);
        }
        const QString fault = searchLayoutFault(*form);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(countRows(*form), total); // the statement never reached the table
    }

    void emptyKeywordChangesNothing()
    {
        auto form = shownForm();
        searchFor(*form, u"汤"_s);
        const QString statementBefore = statement(*form);
        const QString statusBefore = status(*form);
        const int rowsBefore = gridRows(*form);
        clickCell(*form, 1, 1);
        const QString description = form->Memo_Info->Text();
        fixture->takeMessages();

        searchFor(*form, QString());
        QCOMPARE(fixture->takeMessages(), QStringList{EmptyKeywordText});
        QCOMPARE(statement(*form), statementBefore);
        QCOMPARE(status(*form), statusBefore);
        QCOMPARE(gridRows(*form), rowsBefore);
        QCOMPARE(form->ADOQuery1->RecNo(), 1);
        QCOMPARE(form->Memo_Info->Text(), description);
        QVERIFY(searchLayoutFault(*form).isEmpty());
    }

    void emptyCatalogue()
    {
        auto form = shownForm();
        FormFixture::exec(*form, u"DELETE FROM data"_s);
        refresh(*form);
        QCOMPARE(status(*form), listingStatus(0));
        QCOMPARE(gridRows(*form), 0);
        QVERIFY(listingLayoutFault(*form).isEmpty());

        searchFor(*form, u"麻黄"_s);
        QCOMPARE(fixture->takeMessages(), QStringList{NoMatchText});
        QCOMPARE(status(*form), searchStatus(u"麻黄"_s, 0));
        QCOMPARE(gridRows(*form), 0);
        const QString fault = searchLayoutFault(*form);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(form->isVisible());
    }

    void keywordCannotReorderTheStatusText_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("isolated"); // the keyword with the isolate marks around it
        QTest::newRow("right-to-left override") << u"\u202E汤"_s << u"\u2068\u202E汤\u2069"_s;
        QTest::newRow("right-to-left mark") << u"\u200F汤"_s << u"\u2068\u200F汤\u2069"_s;
        QTest::newRow("right-to-left embedding") << u"\u202B汤"_s << u"\u2068\u202B汤\u2069"_s;
        QTest::newRow("Hebrew and a number") << u"שלום 12"_s << u"\u2068שלום 12\u2069"_s;
        QTest::newRow("isolate left open") << u"\u2067汤"_s << u"\u2068\u2067汤\u2069\u2069"_s;
        QTest::newRow("closing mark first") << u"\u2069\u202E汤"_s << u"\u2068\u2068\u2069\u202E汤\u2069"_s;
    }

    void keywordCannotReorderTheStatusText()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, isolated);
        auto form = shownForm();
        searchFor(*form, keyword);
        QCOMPARE(form->searchkeyword->text(), keyword);
        const QString before = u"关于"_s;
        const QString after = u"的信息,共搜索到%1条"_s.arg(
            form->ADOQuery1->Active() && fixture->messages.isEmpty() ? gridRows(*form) : 0);
        const QString text = status(*form);
        QCOMPARE(text, before + isolated + after);

        // Laid out as the status bar lays it out, the words before and after
        // the keyword run left to right in their own order.
        QTextLayout layout(text, form->StatusBar1->font());
        QTextOption option;
        option.setTextDirection(form->StatusBar1->layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine().setLineWidth(100000);
        layout.endLayout();
        QList<int> positions{0, 1};
        for (qsizetype i = text.size() - after.size(); i < text.size(); ++i)
            positions << int(i);
        for (qsizetype i = 1; i < positions.size(); ++i)
            QVERIFY2(
                layout.lineAt(0).cursorToX(positions[i - 1]) < layout.lineAt(0).cursorToX(positions[i]),
                qPrintable(u"character %1 is not right of character %2"_s.arg(positions[i]).arg(positions[i - 1])));
    }

    void megabytePasteIsSearched_data()
    {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<int>("found");
        QTest::newRow("letters") << QChar(u'黄') << 0;
        QTest::newRow("percent signs") << QChar(u'%') << -1; // every row
    }

    void megabytePasteIsSearched()
    {
        QFETCH(QChar, character);
        QFETCH(int, found);
        auto form = shownForm();
        const int total = countRows(*form);
        if (found < 0)
            found = total;
        const QString pasted(1 << 20, character);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::mouseClick(form->searchkeyword, Qt::LeftButton);
        QTest::keyClick(form->searchkeyword, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->searchkeyword->text().size(), pasted.size());
        QTest::mouseClick(form->Button_Search, Qt::LeftButton);
        QCOMPARE(status(*form), searchStatus(pasted, found));
        QCOMPARE(gridRows(*form), total);
        QCOMPARE(fixture->takeMessages(), found ? QStringList{} : QStringList{NoMatchText});
        refresh(*form);
        QCOMPARE(status(*form), listingStatus(total));
    }

    // ---- The keyword box and Enter -------------------------------------------

    void keywordBoxClearsOnClickAndDoubleClick()
    {
        auto form = shownForm();
        QCOMPARE(form->searchkeyword->text(), u"请输入搜索关键词"_s);
        QTest::mouseClick(form->searchkeyword, Qt::LeftButton);
        QCOMPARE(form->searchkeyword->text(), QString());

        form->searchkeyword->setText(u"麻黄"_s);
        waitOutDoubleClick();
        QTest::mouseClick(form->searchkeyword, Qt::LeftButton);
        QCOMPARE(form->searchkeyword->text(), QString());

        // A double-click alone, without a click before it.
        form->searchkeyword->setText(u"桂枝"_s);
        const QPointF centre = QPointF(form->searchkeyword->rect().center());
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, form->searchkeyword->mapToGlobal(centre),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->searchkeyword, &doubleClick);
        QCOMPARE(form->searchkeyword->text(), QString());

        form->searchkeyword->setText(u"桂枝"_s);
        waitOutDoubleClick();
        QTest::mouseDClick(form->searchkeyword, Qt::LeftButton);
        QCOMPARE(form->searchkeyword->text(), QString());
    }

    void clearingTheKeywordBoxForgetsItsHistory()
    {
        auto form = shownForm();
        const QString pasted(1 << 20, u'黄');
        QGuiApplication::clipboard()->setText(pasted);
        for (const bool doubleClick : {false, true}) {
            waitOutDoubleClick();
            QTest::mouseClick(form->searchkeyword, Qt::LeftButton);
            QTest::keyClick(form->searchkeyword, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(form->searchkeyword->text().size(), pasted.size());
            waitOutDoubleClick();
            if (doubleClick)
                QTest::mouseDClick(form->searchkeyword, Qt::LeftButton);
            else
                QTest::mouseClick(form->searchkeyword, Qt::LeftButton);
            QCOMPARE(form->searchkeyword->text(), QString());
            // Nothing to undo: the pasted text is gone, not kept for Ctrl+Z.
            QVERIFY(!form->searchkeyword->isUndoAvailable());
            QTest::keyClick(form->searchkeyword, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(form->searchkeyword->text(), QString());
        }
    }

    void keywordBoxHistoryStaysBounded()
    {
        // Pasting a large text over all of it, again and again, keeps no
        // history that grows: each paste's steps are dropped once it is in.
        auto form = shownForm();
        form->searchkeyword->setFocus();
        for (const QChar c : {u'黄', u'黄', u'桂'}) {
            const QString pasted(1 << 20, c);
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(form->searchkeyword, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(form->searchkeyword, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(form->searchkeyword->text(), pasted);
            QVERIFY(!form->searchkeyword->isUndoAvailable());
            QCOMPARE(form->searchkeyword->cursorPosition(), int(pasted.size()));
        }
        // Ordinary typing can still be undone.
        QTest::keyClick(form->searchkeyword, Qt::Key_A, Qt::ControlModifier);
        typeText(form->searchkeyword, u"麻黄"_s);
        QCOMPARE(form->searchkeyword->text(), u"麻黄"_s);
        QVERIFY(form->searchkeyword->isUndoAvailable());
        QTest::keyClick(form->searchkeyword, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->searchkeyword->text(), u"麻"_s);
    }

    void focusMakesSearchTheDefaultButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }

    void focusMakesSearchTheDefaultButton()
    {
        QFETCH(int, key);
        auto form = formWithKeyword(u"麻黄"_s, Qt::TabFocusReason);
        QVERIFY2(form, "Search did not become the default button");
        QTest::keyClick(form->searchkeyword, Qt::Key(key));
        QVERIFY2(fixture->messages.isEmpty(), qPrintable(fixture->messages.join(u'|')));
        QCOMPARE(status(*form), searchStatus(u"麻黄"_s, gridRows(*form)));
        QVERIFY(gridRows(*form) > 0);
        QCOMPARE(form->searchkeyword->text(), u"麻黄"_s);
    }

    void enterSearchesOnlyWhereSearchCanBeUsed_data()
    {
        QTest::addColumn<bool>("aboutPage");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("version box on the about page") << true << int(Qt::NoModifier);
        QTest::newRow("shift+enter") << false << int(Qt::ShiftModifier);
        QTest::newRow("ctrl+enter") << false << int(Qt::ControlModifier);
        QTest::newRow("alt+enter") << false << int(Qt::AltModifier);
    }

    void enterSearchesOnlyWhereSearchCanBeUsed()
    {
        QFETCH(bool, aboutPage);
        QFETCH(int, modifiers);
        for (const QString &keyword : {u"桂枝"_s, QString()}) {
            auto form = formWithKeyword(u"桂枝"_s, Qt::TabFocusReason);
            QVERIFY2(form, "Search did not become the default button");
            form->searchkeyword->setText(keyword);
            const QString listing = status(*form);
            QWidget *target = form->searchkeyword;
            if (aboutPage) {
                // Search stays the default button, but it is not on the page shown.
                form->DBGrid1->setFocus();
                form->PageControl1->setCurrentWidget(form->TabSheet2);
                form->Edit_SoftVer->setFocus();
                QCOMPARE(form->defaultButton(), form->Button_Search);
                target = form->Edit_SoftVer;
            }
            QTest::keyClick(target, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
            QCOMPARE(status(*form), listing);
            QCOMPARE(statement(*form), ListingSql);
            QVERIFY2(fixture->messages.isEmpty(), qPrintable(fixture->messages.join(u'|')));
        }
    }

    void enterInTheDescriptionInsertsALine()
    {
        auto form = formWithKeyword(u"麻黄"_s);
        QVERIFY2(form, "Search did not become the default button");
        const QString listing = status(*form);

        form->Memo_Info->setFocus();
        typeText(form->Memo_Info, u"甲"_s);
        QTest::keyClick(form->Memo_Info, Qt::Key_Return);
        typeText(form->Memo_Info, u"乙"_s);
        QCOMPARE(form->Memo_Info->Text(), u"甲\r\n乙"_s);
        QCOMPARE(status(*form), listing);
        QCOMPARE(statement(*form), ListingSql);
        QVERIFY(fixture->messages.isEmpty());
    }

    void enterInTheCellEditorCommitsWithoutSearching()
    {
        auto form = formWithKeyword(u"桂枝"_s);
        QVERIFY2(form, "Search did not become the default button");
        const QString listing = status(*form);
        const QString key = gridText(*form, 2, 0);

        clickCell(*form, 2, 3);
        waitOutDoubleClick();
        clickCell(*form, 2, 3);
        QLineEdit *editor = cellEditor(*form);
        QVERIFY(editor);
        editor->selectAll();
        typeText(editor, u"新分类"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!cellEditor(*form));

        QCOMPARE(scalar(*form, u"SELECT 分类 FROM data WHERE 编号 = "_s + key), u"新分类"_s);
        QCOMPARE(gridText(*form, 2, 3), u"新分类"_s);
        QCOMPARE(status(*form), listing);
        QCOMPARE(statement(*form), ListingSql);
        QVERIFY2(fixture->messages.isEmpty(), qPrintable(fixture->messages.join(u'|')));
    }

    // ---- The wheel over the grid ---------------------------------------------

    void wheelMovesOneRecord_data()
    {
        QTest::addColumn<int>("delta");
        QTest::newRow("one notch toward the user") << -120;
        QTest::newRow("a fine step toward the user") << -1;
        QTest::newRow("three notches toward the user") << -360;
        QTest::newRow("one notch away") << 120;
        QTest::newRow("a fine step away") << 8;
    }

    void wheelMovesOneRecord()
    {
        QFETCH(int, delta);
        auto form = shownForm();
        const int last = gridRows(*form) - 1;
        QVERIFY(last > 20);
        clickCell(*form, 0, 1);
        const QString description = form->Memo_Info->Text();
        QScrollBar *scroll = form->DBGrid1->verticalScrollBar();
        QScrollBar *across = form->DBGrid1->horizontalScrollBar();
        const int step = delta < 0 ? 1 : -1;

        const int start = delta < 0 ? 3 : 5;
        form->ADOQuery1->SetRecNo(start);
        const int top = scroll->value();
        const int left = across->value();
        turnWheel(*form, delta);
        QCOMPARE(form->ADOQuery1->RecNo(), start + step);
        QCOMPARE(form->DBGrid1->currentIndex().row(), start + step);
        QCOMPARE(scroll->value(), top); // the record moved inside the page
        QCOMPARE(across->value(), left);
        turnWheel(*form, delta);
        QCOMPARE(form->ADOQuery1->RecNo(), start + 2 * step);

        // Stops at the end it moves toward.
        const int end = delta < 0 ? last : 0;
        form->ADOQuery1->SetRecNo(end - step);
        turnWheel(*form, delta);
        QCOMPARE(form->ADOQuery1->RecNo(), end);
        turnWheel(*form, delta);
        turnWheel(*form, delta);
        QCOMPARE(form->ADOQuery1->RecNo(), end);
        QCOMPARE(form->DBGrid1->currentIndex().row(), end);

        QCOMPARE(form->Memo_Info->Text(), description);
        QVERIFY(fixture->messages.isEmpty());
    }

    void wheelOverTheScrollBarsMovesOneRecord_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::newRow("vertical scroll bar") << true;
        QTest::newRow("horizontal scroll bar") << false;
    }

    void wheelOverTheScrollBarsMovesOneRecord()
    {
        QFETCH(bool, vertical);
        auto form = shownForm();
        QScrollBar *scroll = form->DBGrid1->verticalScrollBar();
        QScrollBar *across = form->DBGrid1->horizontalScrollBar();
        QScrollBar *under = vertical ? scroll : across;
        if (!under->isVisible())
            QSKIP("this scroll bar is not shown at this size");
        form->ADOQuery1->SetRecNo(3);
        const int top = scroll->value();
        const int left = across->value();
        turnWheelOver(under, -360); // three notches at once
        QCOMPARE(form->ADOQuery1->RecNo(), 4);
        turnWheelOver(under, 120);
        turnWheelOver(under, 120);
        QCOMPARE(form->ADOQuery1->RecNo(), 2);
        QCOMPARE(form->DBGrid1->currentIndex().row(), 2);
        QCOMPARE(scroll->value(), top);
        QCOMPARE(across->value(), left);
        QVERIFY(fixture->messages.isEmpty());
    }

    void wheelKeepsTheCurrentRecordInView()
    {
        auto form = shownForm();
        QScrollBar *scroll = form->DBGrid1->verticalScrollBar();
        QCOMPARE(scroll->value(), 0);
        for (int i = 0; i < 20; ++i)
            turnWheel(*form, -120);
        QCOMPARE(form->ADOQuery1->RecNo(), 20);
        const QRect current = form->DBGrid1->visualRect(form->DBGrid1->model()->index(20, 1));
        QVERIFY2(form->DBGrid1->viewport()->rect().contains(current), "the current record scrolled out of the grid");
        const int scrolled = scroll->value();
        QVERIFY(scrolled > 0);
        turnWheel(*form, 120);
        turnWheel(*form, 120);
        QCOMPARE(form->ADOQuery1->RecNo(), 18);
        QCOMPARE(scroll->value(), scrolled); // still in view: nothing to scroll
    }

    // ---- The grid ------------------------------------------------------------

    void longTextsShowTheirKind()
    {
        auto form = shownForm();
        FormFixture::exec(*form, u"DELETE FROM data"_s);
        const QStringList memos{u"组成"_s, u"方解"_s, u"化裁"_s, u"附注"_s, u"文献"_s, u"研究"_s, u"运用"_s};
        Fields filled{{u"方名"_s, u"有文方"_s}, {u"出处"_s, u"《书》"_s}};
        Fields empty{{u"方名"_s, u"无文方"_s}, {u"出处"_s, QVariant()}};
        for (const QString &memo : memos) {
            filled.append({memo, memo == u"组成"_s ? storedComposition(u"麻黄"_s) : u"文"_s});
            empty.append({memo, QVariant()});
        }
        filled[3].second = u""_s; // an empty text is not a missing one
        insertRow(*form, filled);
        insertRow(*form, empty);

        for (const bool searching : {false, true}) {
            if (searching)
                searchFor(*form, u"文方"_s);
            else
                refresh(*form);
            QCOMPARE(gridRows(*form), 2);
            QCOMPARE(gridText(*form, 0, 1), u"有文方"_s);
            QCOMPARE(gridText(*form, 0, 2), u"《书》"_s);
            QCOMPARE(gridText(*form, 1, 2), QString());
            for (int column = 0; column < form->DBGrid1->ColumnCount(); ++column) {
                const QString name = form->DBGrid1->Columns(column).Title();
                if (!memos.contains(name))
                    continue;
                QCOMPARE(gridText(*form, 0, column), u"(MEMO)"_s);
                QCOMPARE(gridText(*form, 1, column), u"(Memo)"_s);
            }
        }
    }

    void clickOnAnotherCellDescribesItsRecord()
    {
        auto form = shownForm();
        clickCell(*form, 2, 1);
        QCOMPARE(form->DBGrid1->currentIndex(), form->DBGrid1->model()->index(2, 1));
        QCOMPARE(form->ADOQuery1->RecNo(), 2);
        const QString name = gridText(*form, 2, 1);
        QVERIFY(form->Memo_Info->Text().startsWith(u"\r\n【方名】"_s + name + u"\r\n"_s));

        // Another record, then another column of the same record.
        waitOutDoubleClick();
        clickCell(*form, 4, 2);
        QCOMPARE(form->ADOQuery1->RecNo(), 4);
        QVERIFY(form->Memo_Info->Text().startsWith(u"\r\n【方名】"_s + gridText(*form, 4, 1) + u"\r\n"_s));
        form->Memo_Info->SetText(u"marker"_s);
        waitOutDoubleClick();
        clickCell(*form, 4, 3);
        QVERIFY(form->Memo_Info->Text().startsWith(u"\r\n【方名】"_s + gridText(*form, 4, 1) + u"\r\n"_s));
        QVERIFY(!cellEditor(*form));
    }

    void pressOnTheCurrentCellEditsWithoutDescribing()
    {
        auto form = shownForm();
        clickCell(*form, 1, 1);
        QVERIFY(!cellEditor(*form));
        form->Memo_Info->SetText(u"marker"_s);
        waitOutDoubleClick();
        clickCell(*form, 1, 1);
        QLineEdit *editor = cellEditor(*form);
        QVERIFY(editor);
        QCOMPARE(editor->text(), gridText(*form, 1, 1));
        QCOMPARE(form->Memo_Info->Text(), u"marker"_s);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!cellEditor(*form));

        // A long text cannot be edited in place: no editor and no description.
        searchFor(*form, u"汤"_s);
        waitOutDoubleClick();
        clickCell(*form, 0, 4);
        form->Memo_Info->SetText(u"marker"_s);
        waitOutDoubleClick();
        clickCell(*form, 0, 4);
        QVERIFY(!cellEditor(*form));
        QCOMPARE(form->Memo_Info->Text(), u"marker"_s);
        QVERIFY(fixture->messages.isEmpty());
    }

    void controlDeleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void controlDeleteAsksFirst()
    {
        QFETCH(bool, confirm);
        auto form = shownForm();
        const int total = countRows(*form);
        clickCell(*form, 3, 1);
        const QString key = gridText(*form, 3, 0);
        fixture->answers.push_back(confirm ? TModalResult::Ok : TModalResult::Cancel);
        QTest::keyClick(form->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(fixture->takeMessages(), QStringList{u"Delete record?"_s});
        QCOMPARE(countRows(*form, u"WHERE 编号 = "_s + key), confirm ? 0 : 1);
        QCOMPARE(countRows(*form), confirm ? total - 1 : total);
        QCOMPARE(gridRows(*form), countRows(*form));
        QCOMPARE(gridText(*form, 3, 0) == key, !confirm);
    }

    void controlDeleteMakesTheFollowingRecordCurrent_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("first row") << u"first"_s;
        QTest::newRow("middle row") << u"middle"_s;
        QTest::newRow("last row") << u"last"_s;
    }

    void controlDeleteMakesTheFollowingRecordCurrent()
    {
        QFETCH(QString, where);
        auto form = shownForm();
        QStringList keys; // the records in grid order, by 编号
        for (int row = 0; row < gridRows(*form); ++row)
            keys << gridText(*form, row, 0);
        const int start = where == u"first"_s ? 0 : where == u"middle"_s ? 2 : int(keys.size()) - 1;
        form->DBGrid1->setFocus();
        form->ADOQuery1->SetRecNo(start);

        // Twice: each press deletes the current record, and the record that
        // followed it (the one before it, at the end) becomes current.
        int row = start;
        for (int press = 0; press < 2; ++press) {
            fixture->answers.push_back(TModalResult::Ok);
            QTest::keyClick(form->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(fixture->takeMessages(), QStringList{u"Delete record?"_s});
            QCOMPARE(countRows(*form, u"WHERE 编号 = "_s + keys[row]), 0);
            keys.removeAt(row);
            row = std::min(row, int(keys.size()) - 1);
            QCOMPARE(form->ADOQuery1->RecNo(), row);
            QCOMPARE(form->DBGrid1->currentIndex().row(), row);
            QCOMPARE(gridText(*form, row, 0), keys[row]);
        }
        QCOMPARE(countRows(*form), int(keys.size()));
    }

    void editInPlacePostsToTheWorkingCopy()
    {
        auto form = shownForm();
        const QString key = gridText(*form, 1, 0);
        clickCell(*form, 1, 1);
        waitOutDoubleClick();
        clickCell(*form, 1, 1);
        QLineEdit *editor = cellEditor(*form);
        QVERIFY(editor);
        editor->selectAll();
        typeText(editor, u"改名汤"_s);
        QTest::keyClick(editor, Qt::Key_Tab); // leaves the cell: the edit is posted
        QTRY_COMPARE(scalar(*form, u"SELECT 方名 FROM data WHERE 编号 = "_s + key), u"改名汤"_s);
        QCOMPARE(gridText(*form, 1, 1), u"改名汤"_s);
        QVERIFY(fixture->messages.isEmpty());
    }

    void refusedEditLeavesTheWorkingCopy_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name already used") << 1 << u"麻黄汤"_s << u"UNIQUE"_s;
        QTest::newRow("name in another case") << 1 << u"AB汤"_s << u"UNIQUE"_s;
        QTest::newRow("source too long") << 2 << QString(21, u'书') << u"CHECK"_s;
    }

    void refusedEditLeavesTheWorkingCopy()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        auto form = shownForm();
        insertRow(*form, {{u"方名"_s, u"ab汤"_s}});
        refresh(*form);
        const int total = countRows(*form);
        const int row = 2;
        const QString key = gridText(*form, row, 0);
        const QString field = form->DBGrid1->Columns(column).Title();
        const QString before = gridText(*form, row, column);
        QVERIFY(before != typed);

        clickCell(*form, row, column);
        waitOutDoubleClick();
        clickCell(*form, row, column);
        QLineEdit *editor = cellEditor(*form);
        QVERIFY(editor);
        editor->selectAll();
        typeText(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(int(fixture->messages.size()), 1);
        QVERIFY2(fixture->messages.front().contains(reason), qPrintable(fixture->messages.front()));
        QCOMPARE(scalar(*form, u"SELECT %1 FROM data WHERE 编号 = %2"_s.arg(field, key)), before);
        QCOMPARE(countRows(*form), total);
        QTRY_VERIFY(!cellEditor(*form));
        QCOMPARE(gridText(*form, row, column), before);
        QVERIFY(form->isVisible());
    }

    void refusedChangesSayWhyInChinese_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("delete") << true;
        QTest::newRow("edit") << false;
    }

    void refusedChangesSayWhyInChinese()
    {
        // The disk full: the working copy may not grow by a page, and each
        // change would make it grow.
        QFETCH(bool, deleting);
        auto form = shownForm();
        const int total = countRows(*form);
        FormFixture::exec(*form, u"CREATE TABLE pad(x)"_s);
        FormFixture::exec(*form, u"CREATE TRIGGER grow BEFORE DELETE ON data BEGIN INSERT INTO pad "
                                 u"VALUES (randomblob(200000)); END"_s);
        FormFixture::exec(*form, u"CREATE TRIGGER growOnEdit BEFORE UPDATE ON data BEGIN INSERT INTO pad "
                                 u"VALUES (randomblob(200000)); END"_s);
        FormFixture::exec(*form, u"PRAGMA max_page_count = "_s + *scalar(*form, u"PRAGMA page_count"_s));
        const int row = 2;
        if (deleting) {
            clickCell(*form, row, 1);
            fixture->answers.push_back(TModalResult::Ok);
            QTest::keyClick(form->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(fixture->messages.size(), 2);
            QCOMPARE(fixture->messages.front(), u"Delete record?"_s);
        } else {
            clickCell(*form, row, 1);
            waitOutDoubleClick();
            clickCell(*form, row, 1);
            QLineEdit *editor = cellEditor(*form);
            QVERIFY(editor);
            editor->selectAll();
            typeText(editor, u"新名汤"_s);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(int(fixture->messages.size()), 1);
        }
        const QString message = fixture->messages.back();
        QVERIFY2(message.startsWith(deleting ? u"无法删除记录："_s : u"无法保存"_s), qPrintable(message));
        QVERIFY2(message.contains(u"数据库或磁盘已满"_s), qPrintable(message));
        QCOMPARE(countRows(*form), total);
        QVERIFY(form->isVisible());
    }

    void restartBringsTheCatalogueBack()
    {
        auto form = shownForm();
        const int total = countRows(*form);
        const QString firstName = *scalar(*form, u"SELECT 方名 FROM data WHERE 编号 = 1"_s);
        FormFixture::exec(*form, u"UPDATE data SET 方名 = '改过', 组成 = 'XYZ' WHERE 编号 = 1"_s);
        clickCell(*form, 3, 1);
        fixture->answers.push_back(TModalResult::Ok);
        QTest::keyClick(form->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        FormFixture::exec(*form, u"DELETE FROM data WHERE 编号 > 10"_s);
        QVERIFY(countRows(*form) < total);
        form->close();
        form.reset();

        form = shownForm();
        QCOMPARE(countRows(*form), total);
        QCOMPARE(gridRows(*form), total);
        QCOMPARE(status(*form), listingStatus(total));
        QCOMPARE(scalar(*form, u"SELECT 方名 FROM data WHERE 编号 = 1"_s), firstName);
        QVERIFY(scalar(*form, u"SELECT 组成 FROM data WHERE 编号 = 1"_s) != u"XYZ"_s);
        QCOMPARE(fixture->takeMessages(), QStringList{u"Delete record?"_s});
    }

    // ---- The description and copying -----------------------------------------

    void descriptionOfAClickedRecord()
    {
        auto form = shownForm();
        FormFixture::exec(*form, u"DELETE FROM data"_s);
        insertRow(*form, {{u"方名"_s, u"甲方"_s},
                          {u"出处"_s, QVariant()},
                          {u"分类"_s, u"类"_s},
                          {u"组成"_s, storedComposition(u"麻黄三两（9g）"_s)},
                          {u"方诀"_s, QVariant()},
                          {u"功用"_s, u"功#用"_s},
                          {u"主治"_s, u"主<br>治<BR>尾"_s},
                          {u"用法"_s, u"用【法】"_s},
                          {u"禁忌"_s, u"<b#r>"_s},
                          {u"方解"_s, QVariant()},
                          {u"化裁"_s, u""_s},
                          {u"附方"_s, QVariant()},
                          {u"附注"_s, u"注##"_s},
                          {u"文献"_s, QVariant()},
                          {u"研究"_s, u"研究文"_s},
                          {u"运用"_s, u"运用文"_s}});
        insertRow(*form, {{u"方名"_s, u"乙方"_s}});
        refresh(*form);
        clickCell(*form, 0, 3);
        const QString expected = u"\r\n【方名】甲方\r\n"
                                 u"\r\n【出处】\r\n"
                                 u"\r\n【分类】类\r\n"
                                 u"\r\n【组成】麻黄三两（9g）\r\n"
                                 u"\r\n【方诀】\r\n"
                                 u"\r\n【功用】功用\r\n"
                                 u"\r\n【主治】主\r\n治<BR>尾\r\n"
                                 u"\r\n【用法】用\r\n【法】\r\n"
                                 u"\r\n【禁忌】\r\n\r\n"
                                 u"\r\n【方解】\r\n"
                                 u"\r\n【化裁】\r\n"
                                 u"\r\n【附方】\r\n"
                                 u"\r\n【附注】注\r\n"
                                 u"\r\n【文献】\r\n"
                                 u"\r\n【推荐】知源堂 "_s
                                 + portalUrl() + u"/"_s;
        QCOMPARE(form->Memo_Info->Text(), expected);

        // The other record: every value missing but the name.
        clickCell(*form, 1, 1);
        QStringList values(14);
        values[0] = u"乙方"_s;
        QCOMPARE(form->Memo_Info->Text(), expectedDescription(values));
    }

    void descriptionOfASearchResult()
    {
        auto form = shownForm();
        insertRow(*form, {{u"方名"_s, u"检索丸"_s},
                          {u"出处"_s, u"《出处书》"_s},
                          {u"组成"_s, storedComposition(u"人参一两"_s)},
                          {u"功用"_s, u"补气"_s},
                          {u"研究"_s, u"研究之文"_s},
                          {u"运用"_s, u"运用之文"_s}});
        searchFor(*form, u"检索"_s);
        QCOMPARE(gridRows(*form), 1);
        clickCell(*form, 0, 1);
        QStringList values(14);
        values[0] = u"检索丸"_s;
        values[1] = u"《出处书》"_s;
        values[3] = u"人参一两"_s;
        values[5] = u"补气"_s;
        const QString text = form->Memo_Info->Text();
        QCOMPARE(text, expectedDescription(values));
        QVERIFY(!text.contains(u"研究"_s));
        QVERIFY(!text.contains(u"运用"_s));
    }

    void compositionThatIsNotCipherTextIsEmpty_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not hexadecimal") << u"XYZ"_s;
        QTest::newRow("plain text") << u"麻黄三两"_s;
        QTest::newRow("hexadecimal with a blank") << storedComposition(u"麻黄"_s).insert(4, u' ');
    }

    void compositionThatIsNotCipherTextIsEmpty()
    {
        QFETCH(QString, stored);
        auto form = shownForm();
        const QString key = gridText(*form, 1, 0);
        FormFixture::exec(*form, u"UPDATE data SET 组成 = %1 WHERE 编号 = %2"_s.arg(sqlLiteral(stored), key));
        refresh(*form);
        clickCell(*form, 1, 1);
        const QString text = form->Memo_Info->Text();
        QVERIFY2(text.contains(u"\r\n【组成】\r\n\r\n【方诀】"_s), qPrintable(text));
        QVERIFY(text.startsWith(u"\r\n【方名】"_s + gridText(*form, 1, 1) + u"\r\n"_s));
    }

    void copyPutsTheDescriptionOnTheClipboard()
    {
        auto form = shownForm();
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"before"_s);
        QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{NothingToCopyText});
        QCOMPARE(clipboard->text(), u"before"_s);

        clickCell(*form, 2, 1);
        const QString description = form->Memo_Info->Text();
        QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{CopiedText});
        QCOMPARE(clipboard->text(), QString(description).replace(u"\r\n"_s, u"\n"_s));
        QCOMPARE(form->Memo_Info->Text(), description);
        const QTextCursor selection = form->Memo_Info->textCursor();
        QCOMPARE(selection.selectionStart(), 0);
        QCOMPARE(selection.selectionEnd(), form->Memo_Info->document()->characterCount() - 1);
    }

    void copyTakesTypedTextAsItIs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("words") << u"麻黄 桂枝"_s;
        QTest::newRow("no-break space") << u"麻黄\u00A0三两"_s;
        QTest::newRow("blank") << u" "_s;
        QTest::newRow("beyond BMP") << u"𠀀😀"_s;
    }

    void copyTakesTypedTextAsItIs()
    {
        QFETCH(QString, typed);
        auto form = shownForm();
        form->Memo_Info->setFocus();
        typeText(form->Memo_Info, typed + u"尾"_s);
        QTest::keyClick(form->Memo_Info, Qt::Key_Backspace);
        QCOMPARE(form->Memo_Info->Text(), typed);
        // Only part selected: the copy takes all of it.
        QTest::keyClick(form->Memo_Info, Qt::Key_Left, Qt::ShiftModifier);
        QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{CopiedText});
        QCOMPARE(QGuiApplication::clipboard()->text(), typed);
    }

    void copyTakesEitherLineBreakAsOne_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("enter") << int(Qt::NoModifier);
        QTest::newRow("shift+enter") << int(Qt::ShiftModifier);
    }

    void copyTakesEitherLineBreakAsOne()
    {
        QFETCH(int, modifiers);
        auto form = shownForm();
        form->Memo_Info->setFocus();
        typeText(form->Memo_Info, u"甲"_s);
        QTest::keyClick(form->Memo_Info, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        typeText(form->Memo_Info, u"乙"_s);
        QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{CopiedText});
        QCOMPARE(QGuiApplication::clipboard()->text(), u"甲\n乙"_s);
    }

    void descriptionKeepsItsCharacters()
    {
        auto form = shownForm();
        const QString value = u"麻黄\u00A0三两\t桂枝"_s;
        const QString key = gridText(*form, 1, 0);
        FormFixture::exec(*form, u"UPDATE data SET 功用 = %1 WHERE 编号 = %2"_s.arg(sqlLiteral(value), key));
        refresh(*form);
        clickCell(*form, 1, 1);
        QVERIFY2(form->Memo_Info->Text().contains(u"\r\n【功用】"_s + value + u"\r\n"_s),
                 qPrintable(form->Memo_Info->Text()));
        QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        QVERIFY(QGuiApplication::clipboard()->text().contains(u"\n【功用】"_s + value + u"\n"_s));
    }

    // ---- The working copy gone ----------------------------------------------

    void workingCopyGoneIsReported_data()
    {
        QTest::addColumn<int>("keptBytes"); // -1: the file is removed; -2: half of it kept
        QTest::addColumn<bool>("searching");
#ifndef Q_OS_WIN // Windows refuses to delete the held copy
        QTest::newRow("removed, refresh") << -1 << false;
        QTest::newRow("removed, search") << -1 << true;
#endif
        QTest::newRow("emptied, refresh") << 0 << false;
        QTest::newRow("emptied, search") << 0 << true;
        QTest::newRow("cut to one page, refresh") << 4096 << false;
        QTest::newRow("cut to one page, search") << 4096 << true;
        QTest::newRow("cut in half, search") << -2 << true;
    }

    void workingCopyGoneIsReported()
    {
        QFETCH(int, keptBytes);
        QFETCH(bool, searching);
        auto form = shownForm();
        QVERIFY(QFile::exists(fixture->workingFile()));
        if (keptBytes == -1)
            QVERIFY(QFile::remove(fixture->workingFile()));
        else
            QVERIFY(QFile::resize(fixture->workingFile(),
                                  keptBytes == -2 ? QFileInfo(fixture->workingFile()).size() / 2 : keptBytes));

        const auto act = [&] {
            if (searching)
                searchFor(*form, u"汤"_s);
            else
                refresh(*form);
        };
        act();
        QCOMPARE(int(fixture->messages.size()), 1);
        const QString report = fixture->takeMessages().front();
        QVERIFY(!report.isEmpty());
        for (const QString &own : {EmptyKeywordText, NoMatchText, CopiedText, NothingToCopyText})
            QVERIFY2(report != own, qPrintable(report));
        QCOMPARE(gridRows(*form), 0);

        // The program runs on: the next attempt reports again, the rest works.
        act();
        QCOMPARE(int(fixture->takeMessages().size()), 1);
        QCOMPARE(gridRows(*form), 0);
        QTest::mouseClick(form->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY2(fixture->messages.isEmpty(), qPrintable(fixture->messages.join(u'|')));
        QTest::mouseClick(form->Button_Copy, Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{NothingToCopyText});
        QVERIFY(form->isVisible());
    }
};

BENCAO_TEST_MAIN(TestCatalogueWindow)
#include "test_catalogue_window.moc"
