// SPDX-License-Identifier: MIT
// A status bar of fixed-width panels; the last one runs to the right edge.
// A panel shows as much of its text as fits. For screen readers the bar is a
// status bar whose panels are read-only texts, named by their whole text; a
// new panel text raises a name change and a text change of that panel.
#pragma once

#include <QStringList>
#include <QWidget>

class TStatusBar : public QWidget
{
    Q_OBJECT

public:
    TStatusBar(const QList<int> &panelWidths, QWidget *parent = nullptr);

    int PanelCount() const { return int(m_texts.size()); }
    QString PanelText(int panel) const { return m_texts.value(panel); }
    void SetPanelText(int panel, const QString &text);
    QRect PanelRect(int panel) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_widths;
    QStringList m_texts;
};
