// SPDX-License-Identifier: MIT
// What every page over the herb reference has, written once: the line that
// announces its results (AnnouncementLine.h) with the progress bar over it
// while the herb index is built, Enter kept on the page, and the order in
// which Tab visits its controls. A page derives from it, makes its controls,
// then calls setFocusOrder and startIndex; CONTRIBUTING.md ("Adding a page")
// gives the recipe.
#pragma once

#include <QGroupBox>

class AnnouncementLine;
class HerbReference;
class QProgressBar;

class HerbPage : public QGroupBox
{
    Q_OBJECT

public:
    HerbPage(HerbReference &reference, const QString &title, QWidget *parent = nullptr);

    AnnouncementLine *announcementLine() const { return m_announcementLine; }
    QProgressBar *progressBar() const { return m_progressBar; }
    // The page's controls in their focus order.
    QList<QWidget *> focusOrder() const { return m_focusOrder; }

protected:
    HerbReference &reference() const { return m_reference; }
    // The announcement line across the page at `lineTop`, `rows` rows high
    // (more than one: wrapped); the progress bar at `barTop`, across the
    // page's right part.
    void placeAnnouncement(int lineTop, int barTop, int rows = 1);
    void announce(const QString &text);
    // Only these controls take the focus, in this order.
    void setFocusOrder(const QList<QWidget *> &controls);
    // Copies the text to the clipboard and says whether it went there;
    // says `nothingText` instead when there is no text to copy.
    static void copyShown(const QString &text, const QString &nothingText);
    // Builds the index if not built; indexReady follows (at once when built).
    void startIndex();

    // Enter that no control of the page used itself.
    virtual void enterPressed() = 0;
    virtual void indexReady() = 0;

    void keyPressEvent(QKeyEvent *event) override;

private:
    void showProgress(int done, int total);
    void indexBuilt();

    HerbReference &m_reference;
    AnnouncementLine *m_announcementLine = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QList<QWidget *> m_focusOrder;
};
