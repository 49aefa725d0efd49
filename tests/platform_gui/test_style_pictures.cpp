// The Fusion style's group-box frame, drawn from the picture read beforehand: Qt loads none
// of its image plugins for it, and the frame is the one the style draws by itself.
#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPixmapCache>

namespace zarumina {
namespace {

bool anImagePluginIsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(StylePictures, AGroupBoxFrameLoadsNoImagePlugin) {
    ASSERT_FALSE(anImagePluginIsLoaded());
    readStylePictures();
    QGroupBox box(QStringLiteral("放送"));
    box.resize(120, 80);
    const QImage withPicture = box.grab().toImage();
    EXPECT_FALSE(anImagePluginIsLoaded());

    // Left to the style, the same frame (and Qt asks its plugins first).
    QPixmapCache::clear();
    EXPECT_EQ(box.grab().toImage(), withPicture);
    // The frame was drawn at all: its left edge, below the title, is not the window's face.
    EXPECT_NE(withPicture.pixel(0, 60), withPicture.pixel(60, 60));
}

}  // namespace
}  // namespace zarumina
