// ItemList and the program-wide current list block.
#include "compare/engine/item_list.h"

#include "compare/engine/compare_texts.h"
#include "platform/host/host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vx::compare {
namespace {

// Carves list elements out of zero-filled blocks that all lists share, and frees a block once the
// last element in it is released. An ItemList pointer is really the address of the list's anchor
// element, and the data pointers handed out lie kHeader bytes past their elements, so the methods
// convert between the two. carve raises a block's count and release lowers it. Space inside a
// living block is not handed out twice, which is why new elements need no clearing.
struct ListBlock {
    int count;        // elements carved from this block and not yet released
    std::size_t used; // bytes of `area` handed out, a multiple of kAlign
    alignas(16) unsigned char area[ItemList::kListBlockBytes];
};

// Every element (the anchor too) begins with this header; data follows it.
struct Element {
    Element* next;
    Element* previous;
    ListBlock* block;     // the list block it was carved from
    std::uint16_t anchor; // 1 for the anchor
    std::uint16_t second; // 1 in the anchor, unused otherwise
    std::uint16_t size;   // data bytes (data elements only)
};

constexpr std::size_t kAlign = 16;
// With 8-byte pointers Element takes 32 bytes, already a multiple of 16, so data starts 32 bytes
// after its element and keeps the 16-byte alignment.
constexpr std::size_t kHeader = (sizeof(Element) + kAlign - 1) / kAlign * kAlign;

ListBlock* current = nullptr; // the block new elements are carved from; program-wide
int live = 0;

unsigned char* data_of(Element* e) {
    return reinterpret_cast<unsigned char*>(e) + kHeader;
}
Element* element_of(const void* data) {
    return reinterpret_cast<Element*>(
        const_cast<unsigned char*>(static_cast<const unsigned char*>(data)) - kHeader);
}

Element* carve(std::size_t s) {
    if (s > ItemList::kListBlockBytes) return nullptr;
    // A block replaced here lives on through its elements' counts; its unused tail is given up.
    if (!current || current->used + s > ItemList::kListBlockBytes) {
        auto* b = static_cast<ListBlock*>(std::calloc(1, sizeof(ListBlock)));
        if (!b) {
            std::fputs("GlobalAlloc failed!!\n", stderr);
            return nullptr;
        }
        ++live;
        current = b;
    }
    auto* e = reinterpret_cast<Element*>(current->area + current->used);
    ++current->count;
    // Rounding may carry used past the area: 24960 + 40 gives 25000, rounded to 25008, and the
    // next carve then starts a new block.
    current->used = (current->used + s + kAlign - 1) / kAlign * kAlign;
    e->block = current;
    return e;
}

void release(Element* e) {
    ListBlock* b = e->block;
    if (--b->count > 0) return;
    if (b->count < 0) {
        host().message_box(txt::format(txt::ListBlockNegative, {std::to_string(b->count)}),
                           txt::text(txt::ErrorCaption), box::Ok | box::IconError);
        return;
    }
    // Otherwise the next carve would write into freed memory.
    if (b == current) current = nullptr;
    std::free(b);
    --live;
}

Element* anchor_of(const ItemList* list) {
    return reinterpret_cast<Element*>(const_cast<ItemList*>(list));
}

} // namespace

ItemList* ItemList::create() {
    Element* a = carve(kHeader);
    if (!a) return nullptr;
    a->next = a->previous = a;
    a->anchor = 1;
    a->second = 1;
    return reinterpret_cast<ItemList*>(a);
}

void ItemList::destroy(ItemList*& list) {
    if (!list) return;
    Element* a = anchor_of(list);
    for (Element* e = a->next; e != a;) {
        // Read before the release, which may free the block that e lies in.
        Element* next = e->next;
        release(e);
        e = next;
    }
    release(a);
    list = nullptr;
}

void* ItemList::add(std::size_t size) {
    return insert_before(nullptr, size);
}

void* ItemList::insert_before(void* element, std::size_t size) {
    // Tested before kHeader is added, so the sum cannot wrap and the size fits its 16-bit field;
    // carve then refuses what exceeds one block.
    if (size > 0xFFFF) return nullptr;
    Element* e = carve(kHeader + size);
    if (!e) return nullptr;
    e->size = static_cast<std::uint16_t>(size);
    // The list is a ring, so in front of the anchor means at the end. In an empty list the anchor
    // is its own previous, and the same four links work.
    Element* at = element ? element_of(element) : anchor_of(this);
    e->next = at;
    e->previous = at->previous;
    // Must come before at->previous is overwritten, as it still needs the old neighbour.
    at->previous->next = e;
    at->previous = e;
    return data_of(e);
}

void* ItemList::first() const {
    Element* a = anchor_of(this);
    return a->next == a ? nullptr : data_of(a->next);
}

void* ItemList::last() const {
    Element* a = anchor_of(this);
    return a->previous == a ? nullptr : data_of(a->previous);
}

void* ItemList::next(const void* element) const {
    Element* n = element_of(element)->next;
    // Data elements keep the zero that calloc left in this field, so only the anchor ends the
    // walk.
    return n->anchor ? nullptr : data_of(n);
}

void* ItemList::previous(const void* element) const {
    Element* p = element_of(element)->previous;
    return p->anchor ? nullptr : data_of(p);
}

std::size_t ItemList::size_of(const void* element) {
    return element_of(element)->size;
}

int ItemList::live_blocks() {
    return live;
}

} // namespace vx::compare
