#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <gtest/gtest.h>

#include <string>

// Pixels of a colour inside a rectangle of a screenshot.
inline int CountColour(const QImage& img, const QRect& box, QRgb colour)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (img.rect().contains(x, y) && (img.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu))
                ++n;
        }
    }
    return n;
}

// The test name of a table row: the row's name.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& row)
{
    return row.param.name;
}
