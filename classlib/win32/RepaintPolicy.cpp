#include "RepaintPolicy.h"

#include <algorithm>

namespace {
// Parts painted at once reach the screen a group at a time: the parts in one
// cell of a grid over the control, and each group is handed to the screen
// before the next. Wine copies a window's new pixels to the X server at its
// next look at the queue, as the one rectangle that bounds everything drawn
// since: parts scattered over a large screen would make that most of the
// screen each time. A cell is about a quarter of a 3840 x 2160 screen each
// way; one of 1920 x 1080 or less is a single cell and needs no extra look.
// On Windows, where only what was drawn is composed, a look at the queue
// costs next to nothing.
constexpr int CellWidth = 960;
constexpr int CellHeight = 540;
// Within a group, parts are painted together as the rectangle that bounds
// them while that adds fewer pixels than PixelsWorthABlit.

LONG Area(const RECT& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}

// Joins rectangles that are cheaper to paint as one.
void JoinNeighbours(std::vector<RECT>& rects)
{
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t a = 0; a < rects.size() && !joined; ++a)
            for (size_t b = a + 1; b < rects.size() && !joined; ++b) {
                RECT both;
                UnionRect(&both, &rects[a], &rects[b]);
                if (Area(both) - Area(rects[a]) - Area(rects[b]) >= PixelsWorthABlit)
                    continue;
                rects[a] = both;
                rects.erase(rects.begin() + std::ptrdiff_t(b));
                joined = true;
            }
    }
}

int Cells(int length, int cell)
{
    return std::max(1, (length + cell / 2) / cell);
}
} // namespace

std::vector<std::vector<RECT>> RepaintGroups(std::span<const TPixelRect> parts, int width, int height)
{
    const int columns = Cells(width, CellWidth), rows = Cells(height, CellHeight);
    std::vector<std::vector<RECT>> groups(size_t(columns) * size_t(rows));
    for (const TPixelRect& part : parts) {
        if (part.Empty())
            continue;
        const int column = std::clamp<int>(part.Left * columns / std::max(width, 1), 0, columns - 1);
        const int row = std::clamp<int>(part.Top * rows / std::max(height, 1), 0, rows - 1);
        groups[size_t(row) * size_t(columns) + size_t(column)].push_back(
            RECT{part.Left, part.Top, part.Right, part.Bottom});
    }
    for (std::vector<RECT>& group : groups)
        JoinNeighbours(group);
    return groups;
}

void HandOverToTheScreen()
{
    GetQueueStatus(QS_ALLINPUT);
}
