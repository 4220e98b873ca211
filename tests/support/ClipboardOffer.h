#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

// Puts a plain white PNG of the given size on the clipboard the way another
// program offers a copied picture: as encoded bytes, not as a QImage.
inline void OfferPngOnClipboard(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray png;
    QBuffer file(&png);
    file.open(QIODevice::WriteOnly);
    picture.save(&file, "PNG");
    auto* offered = new QMimeData;
    offered->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(offered);
}
