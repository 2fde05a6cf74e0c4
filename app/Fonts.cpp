#include "app/Fonts.h"

#include <QApplication>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(u"宋体"_s, {u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s, u"AR PL UMing TW"_s});
        return true;
    }();
    (void)installed;
}

QFont SongFont(int pixelHeight)
{
    InstallFontSubstitutes();
    QFont font(u"宋体"_s);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}

QFont StatusFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}
