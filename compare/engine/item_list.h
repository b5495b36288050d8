// ItemList: a circular doubly-linked list whose zero-filled elements are carved from shared
// list blocks; a block goes back to the system when its last element's list is destroyed.
#pragma once

#include <cstddef>

namespace vx::compare {

class ItemList {
  public:
    // Usable bytes of one list block; an element that does not fit starts a new block.
    static constexpr std::size_t kListBlockBytes = 25000;

    // An empty list (its anchor linked to itself), or none when memory was refused.
    static ItemList* create();
    // Releases every element's block reference, the anchor's too, and sets `list` to none.
    static void destroy(ItemList*& list);

    // A new zero-filled element of `size` data bytes at the end; none when refused.
    void* add(std::size_t size);
    // A new element in front of `element` (at the end when none).
    void* insert_before(void* element, std::size_t size);

    // The data of the neighbours; none at the ends.
    void* first() const;
    void* last() const;
    void* next(const void* element) const;
    void* previous(const void* element) const;
    // The data size an element was made with.
    static std::size_t size_of(const void* element);

    // List blocks alive in the program (the current one included); for tests and checks.
    static int live_blocks();

    ItemList() = delete;
};

} // namespace vx::compare
