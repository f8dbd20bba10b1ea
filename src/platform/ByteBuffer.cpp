// A large byte buffer taken straight from the system.
#include "platform/ByteBuffer.h"

void TByteBuffer::Shrink(std::size_t newSize)
{
    if (newSize < m_size) {
        m_mapping.Resize(newSize);
        m_size = newSize;
    }
}
