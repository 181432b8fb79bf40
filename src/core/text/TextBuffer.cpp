#include "core/text/TextBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "core/machine/HugePages.h"

namespace datolino {
namespace {

// Below this a huge page cannot pay off; the heap serves.
constexpr std::size_t kMapFrom = std::size_t{4} << 20;

}  // namespace

TextBuffer::TextBuffer(std::string&& text) : adopted_(std::move(text)) {
    base_ = adopted_.data();
    size_ = adopted_.size();
}

TextBuffer::TextBuffer(std::string_view text) : TextBuffer(Uninitialised(text.size())) {
    if (!text.empty()) std::memcpy(base_, text.data(), text.size());
}

TextBuffer TextBuffer::Uninitialised(std::size_t capacity) {
    TextBuffer buffer;
    if (capacity < kMapFrom) {
        buffer.heap_.reset(new char[capacity == 0 ? 1 : capacity]);
        buffer.base_ = buffer.heap_.get();
    } else {
        // One huge page more than needed, so that the block can start on a huge-page boundary.
        const std::size_t length = capacity + kHugePage;
        void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) throw std::bad_alloc();
        buffer.map_ = map;
        buffer.mapLength_ = length;
        const auto start = reinterpret_cast<std::uintptr_t>(map);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
        buffer.base_ = reinterpret_cast<char*>(aligned);
        AdviseHugePages(buffer.base_, capacity);
    }
    buffer.size_ = capacity;
    return buffer;
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept { *this = std::move(other); }

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this == &other) return *this;
    Release();
    const bool wasAdopted = other.base_ != nullptr && other.base_ == other.adopted_.data();
    adopted_ = std::move(other.adopted_);
    heap_ = std::move(other.heap_);
    map_ = std::exchange(other.map_, nullptr);
    mapLength_ = std::exchange(other.mapLength_, 0);
    // A short string keeps its characters inside itself: they moved, and the pointer with them.
    base_ = wasAdopted ? adopted_.data() : other.base_;
    begin_ = other.begin_;
    size_ = other.size_;
    lineStarts_ = std::exchange(other.lineStarts_, {});
    other.base_ = nullptr;
    other.begin_ = 0;
    other.size_ = 0;
    return *this;
}

TextBuffer::~TextBuffer() { Release(); }

void TextBuffer::Release() noexcept {
    if (map_ != nullptr) ::munmap(map_, mapLength_);
    map_ = nullptr;
    mapLength_ = 0;
    heap_.reset();
    std::string().swap(adopted_);
    base_ = nullptr;
    begin_ = 0;
    size_ = 0;
    lineStarts_ = {};
}

}  // namespace datolino
