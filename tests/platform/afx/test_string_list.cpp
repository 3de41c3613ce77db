#include "platform/afx/string_list.h"

#include "platform/afx/exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The elements head to tail, checked against the walk from tail to head, so that a broken
// link in either direction shows.
Texts elements(const CStringList& list) {
    Texts forward;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) forward.emplace_back(list.GetNext(pos));
    Texts backward;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) backward.emplace_back(list.GetPrev(pos));
    EXPECT_EQ(Texts(backward.rbegin(), backward.rend()), forward) << "the two directions disagree";
    EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
    return forward;
}

void fill(CStringList& list, const Texts& texts) {
    for (const auto& t : texts) list.AddTail(t.c_str());
}

TEST(CStringList, AddTailAppendsACopyUpToTheFirstZeroByte) {
    CStringList list;
    char text[] = "C:\\WALL\\sea.bmp";
    POSITION pos = list.AddTail(text);
    text[0] = 'D';
    EXPECT_EQ(list.GetAt(pos), "C:\\WALL\\sea.bmp");
    list.AddTail(CString("sun\0set", 7));
    EXPECT_EQ(elements(list), (Texts{"C:\\WALL\\sea.bmp", "sun"}));
    EXPECT_EQ(list.GetAt(list.GetTailPosition()).GetLength(), 3);
}

TEST(CStringList, AddHeadPutsTheElementFirst) {
    CStringList list;
    fill(list, {"b", "c"});
    POSITION pos = list.AddHead("a");
    EXPECT_EQ(pos, list.GetHeadPosition());
    EXPECT_EQ(elements(list), (Texts{"a", "b", "c"}));
}

TEST(CStringList, FindIndexGivesNoPositionOutsideTheList) {
    CStringList list;
    fill(list, {"zero", "one", "two"});
    struct Case {
        int index;
        const char* expected;  // null: no position
    };
    const Case cases[] = {{0, "zero"}, {1, "one"}, {2, "two"}, {3, nullptr}, {4, nullptr}, {-1, nullptr}, {32767, nullptr}};
    for (const auto& c : cases) {
        POSITION pos = list.FindIndex(c.index);
        if (c.expected == nullptr) {
            EXPECT_EQ(pos, nullptr) << c.index;
        } else {
            ASSERT_NE(pos, nullptr) << c.index;
            EXPECT_EQ(list.GetAt(pos), c.expected) << c.index;
        }
    }
    EXPECT_EQ(CStringList().FindIndex(0), nullptr);
}

TEST(CStringList, InsertBeforeAndAfterKeepBothDirectionsLinked) {
    struct Case {
        const char* name;
        int at;  // index of the position to insert next to; -1 for no position
        bool before;
        Texts expected;
    };
    const Case cases[] = {
        {"before the head", 0, true, {"new", "a", "b", "c"}},
        {"before the middle", 1, true, {"a", "new", "b", "c"}},
        {"before the tail", 2, true, {"a", "b", "new", "c"}},
        {"after the head", 0, false, {"a", "new", "b", "c"}},
        {"after the middle", 1, false, {"a", "b", "new", "c"}},
        {"after the tail", 2, false, {"a", "b", "c", "new"}},
        {"before no position", -1, true, {"new", "a", "b", "c"}},
        {"after no position", -1, false, {"a", "b", "c", "new"}},
    };
    for (const auto& c : cases) {
        CStringList list;
        fill(list, {"a", "b", "c"});
        POSITION at = c.at < 0 ? nullptr : list.FindIndex(c.at);
        POSITION pos = c.before ? list.InsertBefore(at, "new") : list.InsertAfter(at, "new");
        EXPECT_EQ(list.GetAt(pos), "new") << c.name;
        EXPECT_EQ(elements(list), c.expected) << c.name;
    }
}

TEST(CStringList, InsertIntoAnEmptyList) {
    CStringList before;
    before.InsertBefore(nullptr, "only");
    EXPECT_EQ(elements(before), Texts{"only"});
    CStringList after;
    after.InsertAfter(nullptr, "only");
    EXPECT_EQ(elements(after), Texts{"only"});
}

TEST(CStringList, RemoveAtUnlinksTheElement) {
    struct Case {
        int index;
        Texts expected;
    };
    const Case cases[] = {{0, {"b", "c"}}, {1, {"a", "c"}}, {2, {"a", "b"}}};
    for (const auto& c : cases) {
        CStringList list;
        fill(list, {"a", "b", "c"});
        list.RemoveAt(list.FindIndex(c.index));
        EXPECT_EQ(elements(list), c.expected) << c.index;
    }
    CStringList single;
    single.AddTail("x");
    single.RemoveAt(single.GetHeadPosition());
    EXPECT_TRUE(single.IsEmpty());
    EXPECT_EQ(single.GetHeadPosition(), nullptr);
    EXPECT_EQ(single.GetTailPosition(), nullptr);
}

TEST(CStringList, RemoveAllEmptiesAndTheListStaysUsable) {
    CStringList list;
    fill(list, {"a", "b", "c"});
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(elements(list), Texts{});
    fill(list, {"d"});
    EXPECT_EQ(elements(list), Texts{"d"});
}

TEST(CStringList, FindIsExactAndCanStartAfterAPosition) {
    CStringList list;
    fill(list, {"sea", "SEA", "sun", "sea"});
    EXPECT_EQ(list.Find("sea"), list.FindIndex(0));
    EXPECT_EQ(list.Find("SEA"), list.FindIndex(1));
    EXPECT_EQ(list.Find("sea", list.FindIndex(0)), list.FindIndex(3));
    EXPECT_EQ(list.Find("sea", list.FindIndex(3)), nullptr);
    EXPECT_EQ(list.Find("moon"), nullptr);
}

TEST(CStringList, FreedNodesAreReused) {
    for (int blockSize : {1, 3, 10}) {
        CStringList list(blockSize);
        POSITION first = list.AddTail("a");
        list.AddTail("b");
        list.RemoveAt(first);
        EXPECT_EQ(list.AddTail("c"), first) << blockSize;
        EXPECT_EQ(elements(list), (Texts{"b", "c"})) << blockSize;
    }
}

TEST(CStringList, ManyElementsAcrossManyBlocks) {
    CStringList list(10);
    Texts expected;
    for (int i = 0; i < 95; ++i) {
        expected.push_back(std::to_string(i));
        list.AddTail(expected.back().c_str());
    }
    for (int i = 90; i >= 0; i -= 10) {
        list.RemoveAt(list.FindIndex(i));
        expected.erase(expected.begin() + i);
    }
    EXPECT_EQ(elements(list), expected);
}

TEST(CStringList, TheCountStopsAtThe16BitLimit) {
    CStringList list(1000);
    for (int i = 0; i < 32767; ++i) list.AddTail("");
    EXPECT_EQ(list.GetCount(), 32767);
    try {
        list.AddTail("one too many");
        ADD_FAILURE() << "no exception";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(list.GetCount(), 32767);
    EXPECT_EQ(list.GetAt(list.GetTailPosition()), "");
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_NE(list.AddHead("fits again"), nullptr);
}

TEST(CStringList, IsACObjectOfItsOwnClass) {
    CStringList list;
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CStringList)));
    EXPECT_STREQ(list.GetRuntimeClass()->m_lpszClassName, "CStringList");
}

}  // namespace
