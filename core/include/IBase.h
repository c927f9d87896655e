#pragma once

#include <memory>

// Root of every interface a library hands out through a factory. The object is
// destroyed only through release(), so that the library that allocated it also
// frees it.
class IBase
{
public:
    virtual void release() = 0;

protected:
    virtual ~IBase() = default;
};

// Wraps an implementation into the concrete class a factory creates; release()
// deletes the whole object through its virtual destructor.
template <class T>
class BaseImpl final : public T
{
public:
    using T::T;

    void release() override { delete this; }
};

// Deleter for shared and unique pointers that hold IBase-derived objects.
struct IBaseReleaser
{
    template <class T>
    void operator()(T* object) const
    {
        if (object)
            object->release();
    }
};

template <class T>
std::shared_ptr<T> makeReleasingShared(T* object)
{
    return std::shared_ptr<T>(object, IBaseReleaser());
}
