// The root of the framework's class tree: CObject with its virtual destructor, Serialize
// and run-time class, and CRuntimeClass, which names a class, creates it by name and
// answers whether it derives from another. The DECLARE_/IMPLEMENT_ macros are spelled as
// in MFC so that classes state their run-time information the way the framework expects.
#pragma once

#include "platform/win/win_types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();  // null for a class that cannot be created dynamically
    CRuntimeClass* m_pBaseClass;      // null for CObject

    // A new object of the class, or null when the class is not dynamically creatable.
    CObject* CreateObject() const;
    // True when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Stores or loads the object through the archive; CObject has nothing to store.
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)            \
public:                                        \
    static CRuntimeClass class##class_name;    \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define VELMORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnCreate)                  \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                   pfnCreate, RUNTIME_CLASS(base_class_name)};    \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    VELMORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)            \
    CObject* class_name::CreateObject() { return new class_name; } \
    VELMORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
