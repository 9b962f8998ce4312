#include "linux/wayland/Damage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int64_t Area(const TPixelRect& r)
{
    return int64_t(r.Width()) * r.Height();
}

TPixelRect Bounds(const TPixelRect& a, const TPixelRect& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

} // namespace

std::vector<TPixelRect> MergeDamage(std::span<const TPixelRect> changed, size_t most)
{
    std::vector<TPixelRect> merged;
    for (const TPixelRect& r : changed)
        if (!r.Empty())
            merged.push_back(r);
    most = std::max<size_t>(most, 1);
    while (merged.size() > most) {
        size_t first = 0, second = 1;
        int64_t cheapest = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < merged.size(); ++i)
            for (size_t j = i + 1; j < merged.size(); ++j) {
                const int64_t added = Area(Bounds(merged[i], merged[j])) - Area(merged[i]) - Area(merged[j]);
                if (added < cheapest) {
                    cheapest = added;
                    first = i;
                    second = j;
                }
            }
        merged[first] = Bounds(merged[first], merged[second]);
        merged.erase(merged.begin() + std::ptrdiff_t(second));
    }
    return merged;
}
