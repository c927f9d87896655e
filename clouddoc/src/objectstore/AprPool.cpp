/*
 * Wraps one runtime memory pool; a failed creation leaves it null, which isValid() reports.
 */
#include "objectstore/AprPool.h"

#include <apr_pools.h>

AprPool::AprPool(apr_pool_t* parent)
{
    if (apr_pool_create(&m_pool, parent) != APR_SUCCESS)
        m_pool = nullptr;
}

AprPool::~AprPool()
{
    if (m_pool)
        apr_pool_destroy(m_pool);
}
