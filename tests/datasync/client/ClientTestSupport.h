#pragma once
// Test helpers of the client records: a JSON object from text, and a check that a call raises the
// client exception of a category and message, with the catalogue's text.

#include "datasync/client/JsonFieldHelpers.h"
#include "datasync/common/DataSyncClientMessages.h"
#include "datasync/common/DataSyncException.h"

#include <gtest/gtest.h>
#include <vector>

template <typename Call>
void ExpectDataSyncError(Call call, int category, int messageId, const std::vector<TString>& arguments = {}) {
    try {
        call();
        ADD_FAILURE() << "no exception; expected message " << messageId;
    } catch (const DataSync::DataSyncException& e) {
        EXPECT_EQ(e.GetCategory(), category) << "message " << messageId;
        EXPECT_EQ(
            e.GetText().toStdString(),
            DataSync::DataSyncClientMessages::Instance().FormatMessage(messageId, arguments).toStdString());
    }
}

// The object of a JSON text; the test fails with the parse error otherwise.
inline DataSync::JsonObject ParseObject(const TString& text) {
    DataSync::JsonObject object;
    DataSync::ParseJsonObjectOrThrow(text, object);
    return object;
}
