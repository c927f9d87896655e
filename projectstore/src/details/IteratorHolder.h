#pragma once

// Releases an iterator handed over to a function, whichever way it returns.
template <class T>
class IteratorHolder
{
public:
    explicit IteratorHolder(T* iterator) : m_iterator(iterator) {}
    ~IteratorHolder()
    {
        if (m_iterator)
            m_iterator->release();
    }
    IteratorHolder(const IteratorHolder&) = delete;
    IteratorHolder& operator=(const IteratorHolder&) = delete;

    T* operator->() const { return m_iterator; }
    explicit operator bool() const { return m_iterator != nullptr; }

private:
    T* m_iterator;
};
