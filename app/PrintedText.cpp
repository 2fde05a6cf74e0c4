// SPDX-License-Identifier: MIT
#include "app/PrintedText.h"

#include "app/Fonts.h"
#include "platform/data/UserError.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

QFont printFont(qreal points)
{
    QFont font = songFont(16);
    font.setPointSizeF(points);
    return font;
}

// The title centred over the body, its lines as paragraphs.
void fillDocument(QTextDocument &document, const PrintedText &text)
{
    const QFont body = printFont(11);
    document.setDefaultFont(body);
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    QTextBlockFormat title;
    title.setAlignment(Qt::AlignHCenter);
    title.setBottomMargin(QFontMetricsF(body, document.documentLayout()->paintDevice()).height());
    QTextCharFormat titleFace;
    titleFace.setFont(printFont(18));
    cursor.setBlockFormat(title);
    cursor.insertText(text.title, titleFace);
    QTextBlockFormat paragraph;
    paragraph.setBottomMargin(QFontMetricsF(body, document.documentLayout()->paintDevice()).height() / 3);
    cursor.insertBlock(paragraph, QTextCharFormat());
    QString lines = text.body.trimmed();
    lines.remove(u'\r');
    cursor.insertText(lines);
}

void paintFooter(QPainter &painter, const QRectF &foot, const QString &left, const QString &right)
{
    painter.setFont(printFont(9));
    painter.drawLine(foot.topLeft(), foot.topRight());
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, right);
}

} // namespace

bool paintPrintedText(QPagedPaintDevice &device, const PrintedText &text, const QDate &date)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 15),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QSizeF page = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
    const qreal footHeight = 2.2 * QFontMetricsF(printFont(9), &device).height();
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    fillDocument(document, text);
    const qreal bodyHeight = page.height() - footHeight;
    document.setPageSize(QSizeF(page.width(), bodyHeight));
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        painter.save();
        painter.translate(0, -i * bodyHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * bodyHeight, page.width(), bodyHeight);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        paintFooter(painter, QRectF(0, bodyHeight, page.width(), footHeight), text.footer,
                    u"%1　第%2页，共%3页"_s.arg(date.toString(Qt::ISODate)).arg(i + 1).arg(pages));
    }
    return painter.end();
}

void writePrintedPdf(const QString &fileName, const PrintedText &text, const QDate &date)
{
    QPdfWriter writer(fileName);
    writer.setResolution(300);
    writer.setTitle(text.title);
    writer.setCreator(u"澄心本草"_s);
    if (!paintPrintedText(writer, text, date))
        throw UserError(
            u"无法写入PDF文件“%1”，请检查文件夹是否存在、可否写入。"_s.arg(QDir::toNativeSeparators(fileName)));
}
