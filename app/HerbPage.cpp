// SPDX-License-Identifier: MIT
#include "app/HerbPage.h"

#include "app/AnnouncementLine.h"
#include "app/HerbReference.h"
#include "app/PageLayout.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Clipboard.h"
#include "platform/widgets/MessageBox.h"

#include <QKeyEvent>
#include <QProgressBar>

using namespace Qt::StringLiterals;

HerbPage::HerbPage(HerbReference &reference, const QString &title, QWidget *parent)
    : QGroupBox(parent)
    , m_reference(reference)
{
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
}

void HerbPage::placeAnnouncement(int lineTop, int barTop, int rows)
{
    m_announcementLine = placeControl(new AnnouncementLine(this), 8, lineTop, 600, 15);
    m_announcementLine->setRows(rows);
    m_progressBar = placeControl(new QProgressBar(this), 140, barTop, 467, 16);
    m_progressBar->setFormat(u"正在读取方剂组成 %p%"_s);
    m_progressBar->setRange(0, 0);
    m_progressBar->setAccessibleName(u"正在读取方剂组成"_s);
    m_progressBar->setFocusPolicy(Qt::NoFocus);
}

void HerbPage::announce(const QString &text)
{
    m_announcementLine->announce(text);
}

void HerbPage::setFocusOrder(const QList<QWidget *> &controls)
{
    m_focusOrder = controls;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!controls.contains(child))
            child->setFocusPolicy(Qt::NoFocus);
}

void HerbPage::copyShown(const QString &text, const QString &nothingText)
{
    if (text.isEmpty())
        ShowMessage(nothingText);
    else
        ShowMessage(copyTextToClipboard(text) ? u"该信息已经拷贝到剪切板."_s : ClipboardRefusedText);
}

void HerbPage::startIndex()
{
    connect(&m_reference, &HerbReference::progress, this, &HerbPage::showProgress);
    connect(&m_reference, &HerbReference::ready, this, &HerbPage::indexBuilt);
    connect(&m_reference, &HerbReference::failed, this, [this](const QString &message) {
        m_progressBar->hide();
        announce(message);
    });
    if (m_reference.isReady())
        indexBuilt();
    else
        m_reference.load();
}

void HerbPage::showProgress(int done, int total)
{
    m_progressBar->setRange(0, std::max(total, 1));
    m_progressBar->setValue(std::clamp(done, 0, std::max(total, 1)));
    m_progressBar->show();
}

void HerbPage::indexBuilt()
{
    m_progressBar->hide();
    runGuarded([this] { indexReady(); });
}

void HerbPage::keyPressEvent(QKeyEvent *event)
{
    // Enter that a control leaves unused stays on this page: the page says
    // what it does, and it never reaches the catalogue page's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        runGuarded([this] { enterPressed(); });
        return;
    }
    QGroupBox::keyPressEvent(event);
}
