// SPDX-License-Identifier: MIT
// The page 古今剂量 driven from the keyboard: built when first shown after
// 方剂对比, named for a screen reader and visited by Tab in order; 麻黄汤
// under 傅延龄 with the 服 entered by hand, read by cell; the 服 read from
// a 用法 and corrected; doses without a sourced value shown as such; two
// schemes side by side; the check on the grams a 服 naming the scheme; the
// copy; the results announced through the window's announcer.
#include "FormFixture.h"

#include "app/AnnouncementLine.h"
#include "app/DoseConversionPage.h"
#include "app/ResultTable.h"
#include "app/TextTableModel.h"
#include "platform/widgets/Announcer.h"
#include "tests/support/WindowActions.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace {

// What a screen reader names a control by: its name, or the label that
// labels it (on Linux a choice box is named by the choice it shows).
QStringList namesOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QStringList names{accessible->text(QAccessible::Name)};
    for (const auto &[other, relation] : accessible->relations(QAccessible::Label))
        names << other->text(QAccessible::Name);
    return names;
}

int tabNamed(TForm1 &form, const QString &name)
{
    for (int i = 0; i < form.PageControl1->count(); ++i)
        if (form.PageControl1->tabText(i) == name)
            return i;
    return -1;
}

// The page, reached as a keyboard user reaches it: Right on the tab strip.
DoseConversionPage *dosePage(TForm1 &form)
{
    const int tab = tabNamed(form, u"古今剂量"_s);
    form.PageControl1->tabBar()->setFocus();
    for (int i = 0; i < form.PageControl1->count() && form.PageControl1->currentIndex() != tab; ++i)
        QTest::keyClick(form.PageControl1->tabBar(), Qt::Key_Right);
    DoseConversionPage *page = form.doseConversionPage();
    if (page && !QTest::qWaitFor([page] { return page->progressBar()->isHidden(); }, 30000))
        qWarning("the herb index was not built");
    return page;
}

// Types the formula's name into the picker and presses Enter.
void pick(DoseConversionPage &page, const QString &name)
{
    page.formulaPicker()->setFocus();
    page.formulaPicker()->setEditText(name);
    QTest::keyClick(page.formulaPicker(), Qt::Key_Return);
}

// Chooses a scheme by keyboard: Down until the box shows it.
void chooseScheme(QComboBox *box, const QString &scheme)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != scheme; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

void enterServings(QSpinBox *spin, int servings)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(servings));
}

// The row of a herb as a screen reader reads it, cell by cell: "header: text".
QStringList herbRead(ResultTable *table, const QString &herb)
{
    QAccessibleTableInterface *accessible = QAccessible::queryAccessibleInterface(table)->tableInterface();
    for (int row = 0; row < accessible->rowCount(); ++row) {
        if (accessible->cellAt(row, 0)->text(QAccessible::Name) != herb)
            continue;
        return cellsRead(table, row);
    }
    return {};
}

QStringList checkLines(DoseConversionPage &page)
{
    QStringList lines;
    for (const TextTableModel::Row &row : page.checkLines()->rows())
        lines << row.cells.front();
    return lines;
}

QString spoken(TForm1 &form)
{
    const auto *announcer = form.findChild<TAnnouncement *>();
    return announcer ? announcer->Text() : QString();
}

} // namespace

class TestDosePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> fixture;

private Q_SLOTS:
    void init() { fixture = std::make_unique<FormFixture>(); }
    void cleanup() { fixture.reset(); }

    void isBuiltWhenFirstShownAndNamed()
    {
        auto form = fixture->startShown();
        QVERIFY(tabNamed(*form, u"古今剂量"_s) > tabNamed(*form, u"方剂对比"_s));
        QVERIFY(!form->doseConversionPage());
        DoseConversionPage *page = dosePage(*form);
        QVERIFY(page);
        QTRY_COMPARE(page->size(), QSize(611, 441));
        const QList<std::pair<QWidget *, QString>> named{{page, u"古今剂量"_s},
                                                         {page->formulaPicker(), u"折算方剂"_s},
                                                         {page->schemeChooser(), u"折算方案"_s},
                                                         {page->sideBySide(), u"并列对照方案"_s},
                                                         {page->secondChooser(), u"对照方案"_s},
                                                         {page->servings(), u"每剂服数"_s},
                                                         {page->copyButton(), u"复制"_s},
                                                         {page->resultView(), u"折算结果"_s},
                                                         {page->checkView(), u"折算后用量提示"_s}};
        for (const auto &[widget, name] : named)
            QVERIFY2(namesOf(widget).contains(name), qPrintable(namesOf(widget).join(u", "_s)));
        QCOMPARE(page->schemeChooser()->currentText(), u"教材用量"_s);
        // Tab visits the controls in order, the second chooser once it is asked for.
        page->sideBySide()->setFocus();
        QTest::keyClick(page->sideBySide(), Qt::Key_Space);
        QVERIFY(page->secondChooser()->isEnabled());
        page->formulaPicker()->setFocus();
        QList<QWidget *> visited{QApplication::focusWidget()};
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, (QList<QWidget *>{page->formulaPicker(), page->schemeChooser(), page->sideBySide(),
                                            page->secondChooser(), page->servings(), page->copyButton(),
                                            page->resultView(), page->checkView()}));
    }

    // 麻黄汤 (煮取二升半，温服八合: no whole number of 服 is read) under
    // 傅延龄, three 服 entered: 麻黄三两 is 41.4 g a 剂, 13.8 g a 服.
    void mahuangUnderFuYanling()
    {
        auto form = fixture->startShown();
        DoseConversionPage *page = dosePage(*form);
        pick(*page, u"麻黄汤"_s);
        QCOMPARE(page->servings()->text(), u"未知"_s);
        QCOMPARE(page->servingsSource()->text(), u"用法未载服数，可在此输入"_s);
        chooseScheme(page->schemeChooser(), u"傅延龄"_s);
        enterServings(page->servings(), 3);
        QCOMPARE(page->servingsSource()->text(), u"用法未载服数，现按3服"_s);
        QCOMPARE(herbRead(page->resultView(), u"麻黄"_s).mid(0, 6),
                 (QStringList{u"药物: 麻黄"_s, u"原方剂量: 三两"_s, u"教材所注: 9g"_s, u"傅延龄\n每剂: 41.4g"_s,
                              u"傅延龄\n每服（3服）: 13.8g"_s, u"药典用量: 2～10g"_s}));
        const QStringList lines = checkLines(*page);
        QCOMPARE(lines.front(), u"按傅延龄（2021）折算，每剂分3服，以每服之量对照药典用量："_s);
        QVERIFY2(lines.filter(u"【警示】用量：麻黄 三两：13.8g（按傅延龄 一两≈13.8g，分3服，每服约13.8g），"
                              u"超出药典用量 2～10g"_s)
                         .size()
                     == 1,
                 qPrintable(lines.join(u'\n')));
        const QString said = page->announcementLine()->announcement();
        QVERIFY2(said.startsWith(u"麻黄汤：4味药，按傅延龄折算4味，0味未折算；每剂分3服；超出药典用量"_s),
                 qPrintable(said));
        QCOMPARE(spoken(*form), said);
        QCOMPARE(QApplication::focusWidget(), page->servings());
    }

    // The 服 a 用法 names, shown with what it was read from, and corrected.
    void servingsAreReadAndCorrected_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("source");
        QTest::newRow("made over taken") << u"桂枝汤"_s << 3 << u"据用法“煮取三升，去滓，适寒温，服一升”读得3服"_s;
        QTest::newRow("分温再服") << u"四逆汤"_s << 2 << u"据用法“分温再服”读得2服"_s;
    }

    void servingsAreReadAndCorrected()
    {
        QFETCH(QString, formula);
        QFETCH(int, read);
        QFETCH(QString, source);
        auto form = fixture->startShown();
        DoseConversionPage *page = dosePage(*form);
        pick(*page, formula);
        QCOMPARE(page->servings()->value(), read);
        QCOMPARE(page->servingsSource()->text(), source);
        QCOMPARE(page->results()->headerData(4, Qt::Horizontal).toString(), u"教材用量\n每服（%1服）"_s.arg(read));
        enterServings(page->servings(), 1);
        QCOMPARE(page->servingsSource()->text(), source + u"，现按1服"_s);
        QCOMPARE(page->results()->headerData(4, Qt::Horizontal).toString(), u"教材用量\n每服（1服）"_s);
        QVERIFY(page->resultText().contains(u"教材用量·每服（1服）"_s));
    }

    // Under a scheme without a sourced value for a unit, the dose is shown
    // as such and the check says it went unchecked, naming the scheme.
    void unsourcedUnitsAreShownAsSuch()
    {
        auto form = fixture->startShown();
        DoseConversionPage *page = dosePage(*form);
        pick(*page, u"麻黄汤"_s);
        chooseScheme(page->schemeChooser(), u"丘光明"_s);
        const QStringList read = herbRead(page->resultView(), u"麻黄"_s);
        QCOMPARE(read.mid(3, 2), (QStringList{u"丘光明\n每剂: 无出处数值"_s, u"丘光明\n每服（服数未知）: —"_s}));
        QVERIFY(read.back().contains(u"“两”在丘光明中无有据之值"_s));
        QVERIFY2(checkLines(*page).filter(u"【未核】用量：麻黄 三两 未按丘光明折算"_s).size() == 1,
                 qPrintable(checkLines(*page).join(u'\n')));
    }

    void twoSchemesSideBySideAndCopied()
    {
        auto form = fixture->startShown();
        DoseConversionPage *page = dosePage(*form);
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        QCOMPARE(fixture->takeMessages(), QStringList{u"请选择方剂再复制！"_s});
        pick(*page, u"mahuangtang"_s);
        QCOMPARE(page->formulaPicker()->currentText(), u"麻黄汤"_s);
        chooseScheme(page->schemeChooser(), u"傅延龄"_s);
        page->sideBySide()->setFocus();
        QTest::keyClick(page->sideBySide(), Qt::Key_Space);
        chooseScheme(page->secondChooser(), u"柯雪帆"_s);
        enterServings(page->servings(), 3);
        const QStringList read = herbRead(page->resultView(), u"麻黄"_s);
        QCOMPARE(read.mid(3, 4), (QStringList{u"傅延龄\n每剂: 41.4g"_s, u"傅延龄\n每服（3服）: 13.8g"_s,
                                              u"柯雪帆\n每剂: 46.875g"_s, u"柯雪帆\n每服（3服）: 15.625g"_s}));
        page->copyButton()->setFocus();
        QTest::keyClick(page->copyButton(), Qt::Key_Space);
        QCOMPARE(fixture->takeMessages(), QStringList{u"该信息已经拷贝到剪切板."_s});
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, page->resultText());
        QVERIFY(copied.startsWith(u"麻黄汤（《伤寒论》，东汉）\n药物\t原方剂量"_s));
        QVERIFY(copied.contains(u"麻黄\t三两\t9g\t41.4g\t13.8g\t46.875g\t15.625g\t2～10g\t"_s));
        QVERIFY(copied.contains(u"按傅延龄 一两≈13.8g，分3服，每服约13.8g"_s));
        // Picking no formula leaves nothing stale to copy.
        pick(*page, u"无此方"_s);
        QVERIFY(page->resultText().isEmpty());
        QCOMPARE(page->announcementLine()->announcement(), u"没有找到方剂“无此方”。"_s);
    }
};

BENCAO_TEST_MAIN(TestDosePage)
#include "test_dose_page.moc"
