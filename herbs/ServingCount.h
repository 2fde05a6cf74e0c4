// SPDX-License-Identifier: MIT
// How many 服 one 剂 makes, as a formula's 用法 says it: "分温三服",
// "分三次服", "煮取三升，温服一升", "日三服", "顿服". Read from the method of
// the source book (the text before "现代用法"); a method that gives each 服
// by weight ("每服三钱": the 剂 is a batch) has no count. No
// QRegularExpression: this may run on the herb index loader's thread.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

struct ServingCount
{
    int count = 0;
    QString readFrom; // the words it was read from, shown beside the count
};

std::optional<ServingCount> readServingCount(QStringView usage);
