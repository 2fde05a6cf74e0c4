#include "app/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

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
    // The system's face, with the Song face named for Han text: it would be
    // found by fallback anyway, only after a search through every face.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies({QFontInfo(font).family(), u"AR PL UMing CN"_s, u"Noto Sans CJK SC"_s});
    return font;
}
