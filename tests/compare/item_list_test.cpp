// ItemList: order, insertion, the ends, zero-filled data, list blocks going back.
#include "compare/engine/item_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using vx::compare::ItemList;

std::vector<int> values(const ItemList* list) {
    std::vector<int> out;
    for (void* e = list->first(); e; e = list->next(e))
        out.push_back(*static_cast<int*>(e));
    return out;
}

TEST(CompareItemList, KeepsOrderAndStopsAtTheEnds) {
    ItemList* list = ItemList::create();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->first(), nullptr);
    EXPECT_EQ(list->last(), nullptr);
    auto put = [&](void* at, int v) {
        void* e = at ? list->insert_before(at, sizeof(int)) : list->add(sizeof(int));
        EXPECT_EQ(*static_cast<int*>(e), 0); // zero-filled
        *static_cast<int*>(e) = v;
        return e;
    };
    void* two = put(nullptr, 2);
    put(nullptr, 4);
    put(two, 1);
    put(list->last(), 3);
    *static_cast<int*>(list->insert_before(nullptr, sizeof(int))) = 5;
    EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list->previous(list->first()), nullptr);
    EXPECT_EQ(list->next(list->last()), nullptr);
    EXPECT_EQ(*static_cast<int*>(list->previous(list->last())), 4);
    EXPECT_EQ(ItemList::size_of(list->first()), sizeof(int));
    ItemList::destroy(list);
    EXPECT_EQ(list, nullptr);
}

TEST(CompareItemList, ABlockGoesWhenTheLastListUsingItGoes) {
    const int before = ItemList::live_blocks();
    ItemList* a = ItemList::create();
    // Fill past one block so that a's first block is no longer current.
    for (int i = 0; i < 400; ++i)
        ASSERT_NE(a->add(100), nullptr);
    EXPECT_GE(ItemList::live_blocks(), before + 2);
    ItemList* b = ItemList::create(); // shares the current block with a
    b->add(10);
    const int with_both = ItemList::live_blocks();
    ItemList::destroy(a);
    // a's two earlier blocks are released; the block b shares stays.
    EXPECT_EQ(ItemList::live_blocks(), with_both - 2);
    ItemList::destroy(b);
    EXPECT_EQ(ItemList::live_blocks(), before);
}

TEST(CompareItemList, RefusesElementsLargerThanABlock) {
    ItemList* list = ItemList::create();
    EXPECT_EQ(list->add(ItemList::kListBlockBytes + 1), nullptr);
    EXPECT_NE(list->add(20000), nullptr);
    ItemList::destroy(list);
}

} // namespace
