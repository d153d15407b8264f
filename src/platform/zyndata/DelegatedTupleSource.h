#pragma once
// A tuple source that forwards everything to another one; subclasses replace what they change (the
// rows of a composite source, the column names of a rebinding source).

#include "platform/zyndata/TupleSource.h"

class DelegatedTupleSource : public TupleSource {
public:
    // Throws the logic exception for a null delegate.
    explicit DelegatedTupleSource(TupleSourceRef delegate);

    void Shutdown() override { m_delegate->Shutdown(); }
    std::size_t GetColumnCount() const override { return m_delegate->GetColumnCount(); }
    TString GetColumnKey(std::size_t column) const override { return m_delegate->GetColumnKey(column); }
    Collation GetColumnCollation(std::size_t column) const override {
        return m_delegate->GetColumnCollation(column);
    }
    DataType GetColumnDataType(std::size_t column) const override {
        return m_delegate->GetColumnDataType(column);
    }
    long GetColumnRemoteType(std::size_t column) const override {
        return m_delegate->GetColumnRemoteType(column);
    }
    bool HasColumnWidth(std::size_t column) const override { return m_delegate->HasColumnWidth(column); }
    long GetColumnWidth(std::size_t column) const override { return m_delegate->GetColumnWidth(column); }
    const MetadataRecord& GetColumnMetadata(std::size_t column) const override {
        return m_delegate->GetColumnMetadata(column);
    }
    bool HasMoreTuples() override { return m_delegate->HasMoreTuples(); }
    TupleRef NextTuple() override { return m_delegate->NextTuple(); }
    const std::vector<MetadataRecord>& GetColumns() const override { return m_delegate->GetColumns(); }

    const TupleSourceRef& GetDelegate() const noexcept { return m_delegate; }

private:
    TupleSourceRef m_delegate;
};
