// SPDX-License-Identifier: MIT
#include "app/Look.h"

#include "app/Fonts.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

void applyLook(QApplication &app)
{
    installFontSubstitutes();
    app.setStyle(QStyleFactory::create(u"Fusion"_s));

    // A warm paper face with a herbal green for selection and focus.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xF1, 0xEE, 0xE4));
    palette.setColor(QPalette::WindowText, QColor(0x22, 0x26, 0x1F));
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFE, 0xFA));
    palette.setColor(QPalette::AlternateBase, QColor(0xF4, 0xF2, 0xE9));
    palette.setColor(QPalette::Text, QColor(0x1E, 0x22, 0x1C));
    palette.setColor(QPalette::Button, QColor(0xE9, 0xE5, 0xD8));
    palette.setColor(QPalette::ButtonText, QColor(0x22, 0x26, 0x1F));
    palette.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    palette.setColor(QPalette::Highlight, QColor(0x4E, 0x7D, 0x4A));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFC, 0xE8));
    palette.setColor(QPalette::ToolTipText, QColor(0x22, 0x26, 0x1F));
    palette.setColor(QPalette::Link, QColor(0x2F, 0x6B, 0x3A));
    app.setPalette(palette);

    app.setStyleSheet(uR"(
        *[bevel="tile"] { border: 1px solid #B9B3A2; border-top-color: #8E8878; border-left-color: #8E8878; }
        *[background="3dlight"] { background: #E3E3E3; }
        QGroupBox { border: 1px solid #C9C3B2; border-radius: 3px; margin-top: 0px; }
        QTabWidget::pane { border: 1px solid #B9B3A2; top: -1px; }
        QTabBar::tab { padding: 4px 12px; }
        QHeaderView::section { background: #E6E1D2; border: 0px; border-right: 1px solid #C9C3B2;
                               border-bottom: 1px solid #C9C3B2; padding: 0px 3px; }
        QTableView { gridline-color: #D6D0BF; selection-background-color: #4E7D4A; }
        QPushButton:default { border: 1px solid #4E7D4A; }
        *[focusFrame="true"]:focus { border: 1px solid #4E7D4A; }
        *[spacedRows="true"]::item { padding: 3px 3px; }
    )"_s);
}
