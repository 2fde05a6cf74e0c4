// SPDX-License-Identifier: MIT
// bencao-catalogue: builds, checks and inspects the catalogue database.
#include "BuildSettings.h"
#include "catalogue/CatalogueBuilder.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/CompositionText.h"
#include "herbs/CompositionItems.h"
#include "herbs/DoseSchemes.h"
#include "herbs/HerbTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int usage()
{
    QTextStream(stderr) << u"用法：bencao-catalogue build 源 输出.db [--key 密钥]\n"
                           "          （源为文件夹时，须有其 herbs/*.txt 药物表，先行检查）\n"
                           "      bencao-catalogue verify 数据库 [--key 密钥]\n"
                           "      bencao-catalogue encipher [--key 密钥] < 明文 > 密文\n"
                           "      bencao-catalogue decipher [--key 密钥] < 密文 > 明文\n"
                           "标准输入输出的文本为 UTF-8；密钥为六位 ASCII 数字，默认为程序内置的密钥。\n"_s;
    return 2;
}

QString readStandardInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(in.readAll());
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// The herb table beside a catalogue source folder, which every composition
// must be read against: a folder without one, or one without herbs, is a
// fault, and so is a composition naming a herb the table lacks.
HerbTable checkedHerbTable(const QString &sourceFolder)
{
    const QString herbs = QDir(sourceFolder).filePath(u"herbs"_s);
    if (!QFileInfo(herbs).isDir())
        throw SourceError(u"%1: 缺少药物表文件夹"_s.arg(herbs));
    HerbTable table = HerbTable::fromPath(herbs);
    if (table.entries().empty())
        throw SourceError(u"%1: 药物表中没有药物"_s.arg(herbs));
    for (const SourceRecord &record : readCatalogueSource(sourceFolder))
        for (const CompositionItem &item : parseComposition(record.fields[CompositionColumn].value_or(QString())))
            if (table.resolve(item.herb) < 0)
                throw SourceError(u"%1: 方名“%2”：组成中的“%3”不在药物表中"_s.arg(sourcePlace(record.file, record.line),
                                                                                  record.name(), item.herb));
    return table;
}

// The dose conversions beside the herb table, when the folder has them:
// checked like the herb table, and every 出处 of the catalogue must be a
// book of their eras list.
void checkDoseTables(const QString &sourceFolder, const HerbTable &table, QTextStream &out)
{
    const QString doses = QDir(sourceFolder).filePath(u"doses"_s);
    if (!QFileInfo(doses).isDir())
        return;
    const DoseTables tables = DoseTables::fromPath(doses, table);
    for (const SourceRecord &record : readCatalogueSource(sourceFolder))
        if (!tables.book(record.fields[SourceColumn].value_or(QString())))
            throw SourceError(u"%1: 方名“%2”：出处“%3”不在 %4 的书名中"_s.arg(
                sourcePlace(record.file, record.line), record.name(), record.fields[SourceColumn].value_or(QString()),
                doses));
    out << u"%1: %2 种折算方案，%3 条计量，%4 部书\n"_s.arg(doses)
               .arg(tables.schemes().size())
               .arg(tables.measures().size())
               .arg(tables.books().size());
}

int run(const QString &command, const QStringList &args, const std::string &key)
{
    QTextStream out(stdout), err(stderr);
    if (command == u"build"_s && args.size() == 2) {
        if (QFileInfo(args[0]).isDir()) {
            const HerbTable table = checkedHerbTable(args[0]);
            out << u"%1: %2 味药，%3 条配伍禁忌\n"_s.arg(QDir(args[0]).filePath(u"herbs"_s))
                       .arg(table.entries().size())
                       .arg(table.rules().size());
            checkDoseTables(args[0], table, out);
        }
        const int count = buildCatalogue(args[0], args[1], key);
        out << u"%1: %2 条记录\n"_s.arg(args[1]).arg(count);
        return 0;
    }
    if (command == u"verify"_s && args.size() == 1) {
        const QStringList problems = verifyCatalogue(args[0], key);
        for (const QString &problem : problems)
            err << problem << '\n';
        if (problems.isEmpty())
            out << u"%1: 正常\n"_s.arg(args[0]);
        return problems.isEmpty() ? 0 : 1;
    }
    if (command == u"encipher"_s && args.isEmpty()) {
        const QString plain = readStandardInput();
        if (plain.isEmpty()) {
            err << u"bencao-catalogue: 标准输入为空，没有可加密的组成\n"_s;
            return 1;
        }
        out << encipherComposition(plain, key) << '\n';
        return 0;
    }
    if (command == u"decipher"_s && args.isEmpty()) {
        const QString plain = decipherComposition(readStandardInput(), key);
        if (plain.isEmpty()) {
            err << u"bencao-catalogue: 无法解密：不是此密钥加密的组成\n"_s;
            return 1;
        }
        out << plain << '\n';
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::string key = BuildSettings::CompositionKey;
    if (const qsizetype at = args.indexOf(u"--key"_s); at >= 0) {
        if (at + 1 >= args.size())
            return usage();
        // The same rule as the build setting's: six ASCII digits.
        static const QRegularExpression sixDigits(u"^[0-9]{6}$"_s);
        if (!sixDigits.match(args[at + 1]).hasMatch()) {
            QTextStream(stderr) << u"bencao-catalogue: 密钥须为六位 ASCII 数字\n"_s;
            return 2;
        }
        key = args[at + 1].toStdString();
        args.remove(at, 2);
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    try {
        return run(command, args, key);
    } catch (const UserError &error) {
        QTextStream(stderr) << u"bencao-catalogue: "_s << QString::fromUtf8(error.what()) << '\n';
    } catch (const std::exception &error) {
        QTextStream(stderr) << u"bencao-catalogue: 程序发生内部错误：%1\n"_s.arg(QString::fromUtf8(error.what()));
    }
    return 1;
}
