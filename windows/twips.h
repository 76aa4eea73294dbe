#pragma once

// Window layouts are kept in twips, as designed; this is the one place they become pixels.

#include <QRect>
#include <QSize>

inline constexpr int TwipsPerPixel = 15; // 1440 twips an inch at 96 dots an inch

struct Twips {
    int left;
    int top;
    int width;
    int height;

    constexpr QRect pixels() const
    {
        return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                height / TwipsPerPixel};
    }
    constexpr QSize pixelSize() const { return pixels().size(); }
};
