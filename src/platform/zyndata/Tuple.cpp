/*
 * Gives checked access to a row's values; the check comes first because the vector's operator[]
 * does none. With three values, index 3 throws.
 */
#include "platform/zyndata/Tuple.h"

#include "platform/zyncore/VeltaraException.h"

const DataValue& Tuple::GetDataValue(std::size_t index) const {
    if (index >= m_values.size())
        ThrowLogicException(u"Tuple.cpp", __LINE__, u"index < GetCount()");
    return m_values[index];
}

DataValue& Tuple::GetDataValue(std::size_t index) {
    if (index >= m_values.size())
        ThrowLogicException(u"Tuple.cpp", __LINE__, u"index < GetCount()");
    return m_values[index];
}
