// SPDX-License-Identifier: MIT
// The window's reading areas: their size (Ctrl+=, Ctrl+-, Ctrl+0, Ctrl and
// the wheel), kept in the user's file once changed and read when a reading
// area first shows something; and printing (Ctrl+P) or saving as PDF
// (Ctrl+Shift+S) what the page shown reads.
#include "app/Unit1.h"

#include "app/DoseConversionPage.h"
#include "app/FormulaComparePage.h"
#include "app/FormulaPicker.h"
#include "app/HerbReference.h"
#include "app/HerbSearchPage.h"
#include "app/MyFormulas.h"
#include "app/MyFormulasPage.h"
#include "app/NoteEditor.h"
#include "app/PrintDialog.h"
#include "app/PrintedText.h"
#include "app/ReadingSize.h"
#include "app/ResultTable.h"
#include "platform/widgets/Announcer.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/MessageBox.h"
#include "userdata/UserSettings.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::StringLiterals;

ReadingSize &TForm1::readingSize()
{
    if (!m_readingSize) {
        m_readingSize = new ReadingSize(this);
        connect(m_readingSize, &ReadingSize::wheelStep, this, [this](int steps) {
            runHandler([&] { changeReadingSize(m_readingSize->percent() + steps * ReadingSize::Step); });
        });
    }
    m_readingSize->addArea(Memo_Info);
    if (m_herbSearchPage)
        m_readingSize->addArea(m_herbSearchPage->checkArea());
    if (m_formulaComparePage)
        m_readingSize->addArea(m_formulaComparePage->comparisonView());
    if (m_myFormulasPage)
        m_readingSize->addArea(m_myFormulasPage->noteEditor());
    return *m_readingSize;
}

void TForm1::applyStoredReadingSize()
{
    // Read once, when a reading area first has something to show; until
    // then the areas are at their designed size and nothing is read.
    if (!m_readingSizeRead) {
        m_readingSizeRead = true;
        readingSize().setPercent(myFormulas().readingSize());
        return;
    }
    readingSize().setPercent(readingSize().percent()); // areas built since
}

void TForm1::changeReadingSize(int percent)
{
    applyStoredReadingSize();
    const int now = readingSize().percent();
    readingSize().setPercent(percent);
    const int size = readingSize().percent();
    if (size == now && percent != now) {
        announce(this, u"阅读字号已是%1%，不能再%2。"_s.arg(size).arg(percent > now ? u"大"_s : u"小"_s));
        return;
    }
    myFormulas().setReadingSize(size);
    announce(this, u"阅读字号：%1%"_s.arg(size));
}

void TForm1::createReadingKeys()
{
    const auto key = [this](const QKeySequence &keys, const std::function<void()> &handler) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, handler] { runHandler(handler); });
    };
    const auto step = [this](int steps) {
        return [this, steps] { changeReadingSize(readingSize().percent() + steps * ReadingSize::Step); };
    };
    key(QKeySequence(u"Ctrl+="_s), step(1));
    key(QKeySequence::ZoomIn, step(1));
    key(QKeySequence::ZoomOut, step(-1));
    key(QKeySequence(u"Ctrl+0"_s), [this] { changeReadingSize(MinReadingSize); });
    key(QKeySequence(u"Ctrl+P"_s), [this] { printShown(); });
    key(QKeySequence(u"Ctrl+Shift+S"_s), [this] { saveShownAsPdf(); });
}

PrintedText TForm1::shownText() const
{
    QWidget *page = PageControl1->currentWidget();
    if (page == TabSheet1)
        return {m_describedName.isEmpty() ? u"方剂详细信息"_s : m_describedName, Memo_Info->toPlainText(),
                m_describedSource.isEmpty() ? QString() : u"出处：%1"_s.arg(m_describedSource)};
    if (m_herbSearchPage && page == m_herbSearchTab)
        return {u"配伍与用量提示"_s,
                HerbReference::checkNotice() + u"\n\n"_s + m_herbSearchPage->checkArea()->toPlainText(),
                u"药物：%1"_s.arg(m_herbSearchPage->queryBox()->text())};
    if (m_formulaComparePage && page == m_formulaCompareTab)
        return {u"方剂对比：%1 与 %2"_s.arg(m_formulaComparePage->firstPicker()->currentText(),
                                            m_formulaComparePage->secondPicker()->currentText()),
                m_formulaComparePage->comparisonText(), u"方剂对比"_s};
    if (m_doseConversionPage && page == m_doseConversionTab)
        return {u"古今剂量：%1"_s.arg(m_doseConversionPage->formulaPicker()->currentText()),
                m_doseConversionPage->resultText(), u"古今剂量"_s};
    if (m_myFormulasPage && page == m_myFormulasTab) {
        const QString name = m_myFormulasPage->noteEditor()->formula();
        return {u"%1 笔记"_s.arg(name), name.isEmpty() ? QString() : m_myFormulasPage->noteEditor()->toPlainText(),
                u"方剂笔记"_s};
    }
    return {};
}

void TForm1::printShown()
{
    const PrintedText text = shownText();
    if (text.isEmpty()) {
        ShowMessage(u"本页没有可打印的内容：请先显示方剂的详细信息、配伍提示、两方的对比或剂量折算。"_s);
        return;
    }
    if (!printingAvailable()) {
        if (ShowQuestion(u"此版本的程序不能打印。要把它存为PDF文件吗？"_s) == TModalResult::Ok)
            saveShownAsPdf();
        return;
    }
    printWithPreview(this, text);
}

void TForm1::saveShownAsPdf()
{
    const PrintedText text = shownText();
    if (text.isEmpty()) {
        ShowMessage(u"本页没有可存为PDF的内容：请先显示方剂的详细信息、配伍提示、两方的对比或剂量折算。"_s);
        return;
    }
    QString suggested = text.title;
    for (const QChar c : u"\\/:*?\"<>|"_s)
        suggested.replace(c, u'_');
    const QString fileName = ChooseFile(this, {TFileDialogKind::Save, u"存为PDF"_s,
                                               QDir::home().filePath(suggested + u".pdf"_s), u"PDF 文件 (*.pdf)"_s});
    if (fileName.isEmpty())
        return;
    writePrintedPdf(fileName, text, QDate::currentDate());
    announce(this, u"已存为PDF：%1"_s.arg(QDir::toNativeSeparators(fileName)));
}
