#pragma once

#include <utility>

// A forward walk over a list handed out by a library. current() and next()
// return a pointer to the element inside the list (for a list of interface
// pointers, a pointer to that pointer); it stays valid until release().
template <class T>
class Iterator
{
public:
    virtual T* current() = 0;
    virtual bool isEnd() = 0;
    // Advances, then returns the new current element (null at the end).
    virtual T* next() = 0;
    virtual void release() = 0;

protected:
    virtual ~Iterator() = default;
};

// Walks a container it does not own; the container must outlive the iterator.
template <class C>
class IteratorImpl : public Iterator<typename C::value_type>
{
public:
    using value_type = typename C::value_type;

    explicit IteratorImpl(C& container)
        : m_begin(container.begin()), m_current(container.begin()), m_end(container.end())
    {
    }

    value_type* current() override { return m_current == m_end ? nullptr : &*m_current; }
    bool isEnd() override { return m_current == m_end; }
    value_type* next() override
    {
        if (m_current != m_end)
            ++m_current;
        return current();
    }
    void release() override { delete this; }

private:
    typename C::iterator m_begin;
    typename C::iterator m_current;
    typename C::iterator m_end;
};

// Owns the container (taken over by value): releasing the iterator destroys
// the elements with it.
template <class C>
class KeepValueIteratorImpl : public Iterator<typename C::value_type>
{
public:
    using value_type = typename C::value_type;

    explicit KeepValueIteratorImpl(C&& container)
        : m_container(std::move(container)), m_inner(new IteratorImpl<C>(m_container))
    {
    }

    value_type* current() override { return m_inner->current(); }
    bool isEnd() override { return m_inner->isEnd(); }
    value_type* next() override { return m_inner->next(); }
    void release() override
    {
        m_inner->release();
        m_inner = nullptr;
        delete this;
    }

protected:
    C& container() { return m_container; }

private:
    C m_container;
    IteratorImpl<C>* m_inner;
};

// Owns a container of interface pointers: releasing the iterator releases
// every element, including those already handed out by current().
template <class C>
class KeepObjectIteratorImpl : public KeepValueIteratorImpl<C>
{
public:
    using KeepValueIteratorImpl<C>::KeepValueIteratorImpl;

    void release() override
    {
        for (auto& element : this->container()) {
            if (element)
                element->release();
        }
        KeepValueIteratorImpl<C>::release();
    }
};
