#pragma once

struct apr_pool_t;

// One memory pool of the portable runtime, destroyed with its owner. Everything
// an upload allocates lives in its pool; each request uses a pool below it.
class AprPool
{
public:
    explicit AprPool(apr_pool_t* parent = nullptr);
    ~AprPool();

    AprPool(const AprPool&) = delete;
    AprPool& operator=(const AprPool&) = delete;

    bool isValid() const { return m_pool != nullptr; }
    apr_pool_t* get() const { return m_pool; }

private:
    apr_pool_t* m_pool = nullptr;
};
