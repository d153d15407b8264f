#pragma once
// One row of a tuple stream: a fixed number of values in column order. Reference counted, so a row
// can be handed from a source to a sink (or a queue) without copying its values.

#include "platform/zyncore/DataValue.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <cstddef>
#include <vector>

class Tuple : public RefCntObject {
public:
    // count values, each the null of DT_UNKNOWN until set.
    explicit Tuple(std::size_t count = 0) : m_values(count) {}
    explicit Tuple(std::vector<DataValue> values) : m_values(std::move(values)) {}

    std::size_t GetCount() const noexcept { return m_values.size(); }
    // Both throw the logic exception for an index past the end.
    const DataValue& GetDataValue(std::size_t index) const;
    DataValue& GetDataValue(std::size_t index);
    void SetDataValue(std::size_t index, const DataValue& value) { GetDataValue(index) = value; }
    void SetDataValue(std::size_t index, DataValue&& value) { GetDataValue(index) = std::move(value); }
    const std::vector<DataValue>& GetDataValues() const noexcept { return m_values; }

private:
    std::vector<DataValue> m_values;
};

using TupleRef = RefCntPtr<Tuple>;
