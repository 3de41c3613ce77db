#include "platform/afx/object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)

public:
    int m_nRadius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

TEST(RuntimeClass, NamesSizeAndBase) {
    EXPECT_STREQ(RUNTIME_CLASS(CCircle)->m_lpszClassName, "CCircle");
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClass, DerivationFollowsTheBaseChain) {
    struct Case {
        CRuntimeClass* derived;
        CRuntimeClass* base;
        BOOL expected;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CCircle), TRUE},
        {RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CShape), TRUE},
        {RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CObject), TRUE},
        {RUNTIME_CLASS(CShape), RUNTIME_CLASS(CCircle), FALSE},
        {RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CSquare), FALSE},
        {RUNTIME_CLASS(CObject), RUNTIME_CLASS(CShape), FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.derived->IsDerivedFrom(c.base), c.expected)
            << c.derived->m_lpszClassName << " from " << c.base->m_lpszClassName;
    }
}

TEST(RuntimeClass, DynamicCreationMakesAnObjectOfTheClass) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(made.get())->m_nRadius, 7);
}

TEST(RuntimeClass, ClassesWithoutDynamicCreationMakeNothing) {
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, AnObjectKnowsItsClassThroughABasePointer) {
    CSquare square;
    const CObject& object = square;
    EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "CSquare");
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CCircle)));
}

}  // namespace
