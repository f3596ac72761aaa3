/*
 * Keeps a picture's pixels in memory and stamps each row with the number of the write that last
 * touched it, so that a holder of an older version can ask for just the band of rows to copy
 * again. A target is told apart by its empty pixel store alone, and Write refuses it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <stdexcept>

namespace greenhold {
namespace {

constexpr std::size_t BytesPerPixel = 4;

} // namespace

Texture::Texture(int width, int height, Sampling sampling)
    : _width(width),
      _height(height),
      _sampling(sampling),
      _counted(Census::Textures, std::int64_t{BytesPerPixel} * width * height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a texture needs a width and a height");
    _pixels.resize(BytesPerPixel * width * height);
    _rowVersions.resize(height);
}

std::shared_ptr<Texture> Texture::MakeTarget(int width, int height, Sampling sampling) {
    auto target = std::make_shared<Texture>(width, height, sampling);
    // Assigning a new vector gives the memory back, which clear() need not do.
    target->_pixels = std::vector<std::uint8_t>();
    return target;
}

void Texture::Write(int x, int y, int width, int height, std::span<const std::uint8_t> pixels) {
    const std::size_t rowBytes = BytesPerPixel * width;
    const bool fits = x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= _width && y + height <= _height;
    if (IsTarget() || !fits || pixels.size() != rowBytes * height) {
        throw std::invalid_argument("the pixels do not fit the texture");
    }
    for (int row = 0; row < height; ++row) {
        std::copy_n(pixels.data() + rowBytes * row, rowBytes, &_pixels[BytesPerPixel * ((y + row) * _width + x)]);
    }
    // One write is one version, shared by its rows.
    std::fill_n(_rowVersions.begin() + y, height, ++_version);
}

std::pair<int, int> Texture::RowsChangedSince(int version) const {
    // Untouched rows between two writes are included: rows 2 and 5 give {2, 4}. With nothing
    // newer, first runs to the height and the count is 0.
    int first = 0;
    int end = _height;
    while (first < end && _rowVersions[first] <= version) ++first;
    while (first < end && _rowVersions[end - 1] <= version) --end;
    return {first, end - first};
}

} // namespace greenhold
