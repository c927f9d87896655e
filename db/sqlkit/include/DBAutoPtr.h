#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace ostrel {

// Deleter of DBAutoPtr: objects of the database libraries are destroyed only
// through their own Release(), never with delete.
template <class T>
struct mem_fun_t_safe
{
    void operator()(T* object) const
    {
        if (object)
            object->Release();
    }
};

// Shared handle over a database object (statement data, filters, values,
// translators). Copies share the object; the last copy calls its Release().
// The reference count is atomic, the object itself is not locked.
template <class T>
class DBAutoPtr
{
public:
    DBAutoPtr() = default;
    DBAutoPtr(std::nullptr_t) {}
    // Takes ownership of a freshly created object.
    explicit DBAutoPtr(T* object) : m_object(object, mem_fun_t_safe<T>()) {}

    // A handle over a derived object converts to a handle over its base.
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    DBAutoPtr(const DBAutoPtr<U>& other) : m_object(other.shared())
    {
    }

    T* get() const { return m_object.get(); }
    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return static_cast<bool>(m_object); }

    // Drops this handle's share (and takes ownership of object, when given).
    void reset(T* object = nullptr)
    {
        if (object)
            m_object.reset(object, mem_fun_t_safe<T>());
        else
            m_object.reset();
    }

    long use_count() const { return m_object.use_count(); }
    const std::shared_ptr<T>& shared() const { return m_object; }

private:
    std::shared_ptr<T> m_object;
};

template <class T, class U>
bool operator==(const DBAutoPtr<T>& a, const DBAutoPtr<U>& b) { return a.get() == b.get(); }
template <class T, class U>
bool operator!=(const DBAutoPtr<T>& a, const DBAutoPtr<U>& b) { return a.get() != b.get(); }
template <class T>
bool operator==(const DBAutoPtr<T>& a, std::nullptr_t) { return !a; }
template <class T>
bool operator!=(const DBAutoPtr<T>& a, std::nullptr_t) { return static_cast<bool>(a); }

} // namespace ostrel
