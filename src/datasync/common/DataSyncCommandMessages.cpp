/*
 * Fills the command catalogue with its format texts while the single instance is constructed. Each
 * text is stored in the map inherited from DataSyncMessages under a fixed identifier, and callers
 * later fetch or format it by that number. A %s marks a place for an argument, filled from left to
 * right, so the number and order of the placeholders are a contract with the code that passes the
 * arguments. Nothing in this class adds texts after construction.
 */
#include "datasync/common/DataSyncCommandMessages.h"

#include "datasync/common/ProductNames.h"

namespace DataSync {

const DataSyncCommandMessages& DataSyncCommandMessages::Instance() {
    return ProcessSingleton<DataSyncCommandMessages>::Instance();
}

DataSyncCommandMessages::DataSyncCommandMessages() {
    // A TString rather than the bare constant, because two character literals cannot be joined
    // with +. The name becomes part of the format itself, not an argument, so it must not contain
    // a percent sign.
    const TString p(kProductDisplayName);
    // Identifiers are the lookup keys, so renumbering a text breaks the callers that use its
    // number. Reusing a number replaces the earlier text without an error, because AddMessage
    // assigns into the map.
    AddMessage(8, u"The command type: %s is not supported.");
    AddMessage(9, u"Runs the " + p + u" as a service. Press 'Q' for stopping the service.");
    AddMessage(10, u"Deletes the credentials of the data source.");
    AddMessage(11, u"Disables the auto start of the " + p + u".");
    AddMessage(12, u"Enables the auto start of the " + p + u".");
    AddMessage(13, u"Gets the data source(s) web URL.");
    AddMessage(14, u"Retrieves the the data sources of the " + p + u".");
    AddMessage(15, u"Retrieves the sites for a specific user.");
    AddMessage(16, u"Gets the help of the command.");
    AddMessage(17, u"Installs the " + p + u".");
    AddMessage(18, u"Sign-in the client to the " + p + u".");
    AddMessage(19, u"Sign-out the client from the " + p + u".");
    AddMessage(20, u"Post-Upgrade the " + p + u".");
    AddMessage(21, u"Pre-Upgrade the " + p + u".");
    AddMessage(22, u"Performs an incremental or full refresh for a data source.");
    AddMessage(23, u"Removes the data source, including credentials that might be saved with it, from the "
                   u"signed-in sync client.");
    AddMessage(24, u"Sets the credentials of the data source.");
    AddMessage(25, u"Sets the file path of the data source connection.");
    AddMessage(26, u"Sets the restart interval of the " + p + u".");
    AddMessage(27, u"Sets the connection settings of the service.");
    AddMessage(28, u"Shows the configuration of the " + p + u".");
    AddMessage(29, u"Uninstalls the " + p + u".");
    // Numbers are also inserted through %s, since the catalogue takes its arguments as TString;
    // the caller converts the seconds to text first.
    AddMessage(30, u"The " + p + u" Command ran for: %s seconds.");
    // The data source comes first and the project second, as in 83 to 86 below it in the list:
    // swapped arguments would still format and give a wrong sentence.
    AddMessage(31, u"The credentials for data source %s in project %s were deleted successfully.");
    AddMessage(32, u"The " + p + u" will no longer start automatically.");
    AddMessage(33, u"The " + p + u" will now start automatically on startup.");
    AddMessage(34, u"WEB URL: %s");
    AddMessage(35, u"The data sources were retrieved successfully.");
    AddMessage(36, u"The sites were retrieved successfully.");
    AddMessage(37, u"The " + p + u" installation was successful.");
    AddMessage(38, u"Client: %s is signed in to the " + p + u" successfully.");
    AddMessage(39, u"The client was signed out of the " + p + u" successfully.");
    // Identifiers 40 and 41 carry the same text, so the printed line does not tell which of the
    // two was used.
    AddMessage(40, u"The " + p + u" upgrade was successful.");
    AddMessage(41, u"The " + p + u" upgrade was successful.");
    // Takes three arguments in this order: data source, project, number of updated rows.
    AddMessage(42, u"The data source %s in project %s was refreshed successfully. %s rows were updated.");
    AddMessage(43, u"The data source %s in project %s was removed successfully.");
    AddMessage(44, u"The credentials for data source %s, in project %s were set successfully.");
    AddMessage(45, u"The connection file path of data source %s, in project %s was set successfully.");
    AddMessage(46, u"The restart interval of the " + p + u" was set successfully.");
    AddMessage(47, u"The connection settings for service: %s were set successfully.");
    AddMessage(48, u"The " + p + u" was uninstalled successfully.");
    // The numbering has gaps from here on, which the map allows. Asking for an identifier inside a
    // gap, such as 49, raises the exception of GetMessage instead of giving an empty text.
    AddMessage(55, u"The name of the data source is not defined.");
    // The executable name is written out in the text, so changing the product name constant does
    // not change it.
    AddMessage(60,
               u"The " + p +
                   u" command failed to calculate the current directory of the ZynOnlineSyncClientCmd.exe");
    AddMessage(69, u"The " + p + u" command failed to execute command due to the following error: %s");
    AddMessage(70, u"The " + p + u" command failed to execute command due to std exception: %s");
    AddMessage(71, u"The " + p + u" command failed due to unexpected exception.");
    AddMessage(114, u"The " + p + u" command failed to parse the specified command.");
    AddMessage(117, u"The file: %s does not exist.");
    AddMessage(148, u"The service url is not defined.");
    AddMessage(151, u"The user name is not defined.");
    AddMessage(152, u"The user password is not defined.");
    AddMessage(153, u"The parameter: %s is not defined.");
    // The parameter is the first argument and the command the second.
    AddMessage(154, u"The parameter: %s is not supported by command: %s");
    AddMessage(155, u"The project name is not defined.");
    AddMessage(156, p + u" command has started running... Press 'Q' for stopping it.");
    AddMessage(157, u"The timeout: %s is not positive.");
}

DataSyncCommandMessages::~DataSyncCommandMessages() = default;

} // namespace DataSync
