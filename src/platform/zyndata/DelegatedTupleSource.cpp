/*
 * Checks the delegate once, on construction, so that the forwarding methods can dereference it
 * untested.
 */
#include "platform/zyndata/DelegatedTupleSource.h"

#include "platform/zyncore/VeltaraException.h"

DelegatedTupleSource::DelegatedTupleSource(TupleSourceRef delegate) : m_delegate(std::move(delegate)) {
    if (!m_delegate)
        ThrowLogicException(u"DelegatedTupleSource.cpp", __LINE__, u"delegate != nullptr");
}
