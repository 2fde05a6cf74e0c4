// SPDX-License-Identifier: MIT
// The favourites and notes as one UTF-8 text a person can read and edit, in
// the project's "字段: 值" records (catalogue/FieldRecords.h), one record per
// formula (README, "导出与导入"):
//   方名: 桂枝汤
//   收藏: 2024-05-01T10:00:00+08:00     the time it was added, or 是
//   笔记: 第一行\n第二行                  one line, by the rule of LineEscape.h
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct ExchangeRecord
{
    QString name; // 方名
    bool favourite = false;
    qint64 favouriteSince = 0; // seconds since 1970, UTC; 0 when the text says only 是
    QString note;              // empty when there is none
    int line = 0;              // where the record begins in the text read
};

// The whole text, a header of comments saying how to read and edit it first.
QString exchangeText(const QList<ExchangeRecord> &records, const QDateTime &written);

// The records of a text. Throws SourceError naming `fileName` and the line
// of a line that is no "字段: 值", an unknown field, a bad escape or time, an
// empty or repeated 方名.
QList<ExchangeRecord> readExchangeText(const QString &text, const QString &fileName);
