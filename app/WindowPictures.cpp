// SPDX-License-Identifier: MIT
#include "app/WindowPictures.h"

#include "app/Banner.h"
#include "app/Pictures.h"

#include <QImageReader>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

QList<QImage> ResourcePictures(std::initializer_list<QString> paths)
{
    QList<QImage> pictures;
    for (const QString &path : paths)
        pictures.append(ResourcePicture(path));
    return pictures;
}

QIcon IconOf(QList<QImage> &&pictures)
{
    QIcon icon;
    for (QImage &picture : pictures)
        icon.addPixmap(QPixmap::fromImage(std::move(picture)));
    return icon;
}

} // namespace

WindowPictures::WindowPictures(const QString &supportHostText)
    : m_supportHostText(supportHostText)
    , m_thread(QThread::create([this] {
        m_images = Make(m_supportHostText);
        m_made = true;
    }))
{
    // The picture reader's list of format plugins is made once per process,
    // by the first reader, and belongs to that reader's thread. Made here it
    // belongs to the window's thread, not to one that ends: under Wine, a
    // process whose list belonged to an ended thread at times hung as it
    // exited.
    QImageReader::supportedImageFormats();
    m_thread->start();
}

WindowPictures::~WindowPictures()
{
    m_thread->wait();
}

WindowPictures::Images WindowPictures::Make(const QString &supportHostText)
{
    Images images;
    images.windowIcon = ResourcePictures({u":/art/book-32.png"_s, u":/art/book-48.png"_s});
    images.programIcon =
        ResourcePictures({u":/art/flower-16.png"_s, u":/art/flower-32.png"_s, u":/art/flower-48.png"_s,
                          u":/art/flower-64.png"_s, u":/art/flower-128.png"_s, u":/art/flower-256.png"_s});
    images.banner = BannerImage(supportHostText);
    return images;
}

WindowPictures::Pictures WindowPictures::Take()
{
    m_thread->wait();
    if (!m_made) // the thread could not be started
        m_images = Make(m_supportHostText);
    return {QPixmap::fromImage(std::move(m_images.banner)), IconOf(std::move(m_images.windowIcon)),
            IconOf(std::move(m_images.programIcon))};
}
