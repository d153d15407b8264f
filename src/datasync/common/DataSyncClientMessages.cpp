/*
 * Fills the table of client message texts once, in the constructor, and hands it out as a const
 * singleton. The product name is put in while the table is built, whereas each %s stays in the
 * text until a message is used with its arguments. The identifier and the number and order of the
 * placeholders are therefore a contract with the code that raises the message: the compiler checks
 * none of it, so a change here has to be matched at the callers.
 */
#include "datasync/common/DataSyncClientMessages.h"

#include "datasync/common/ProductNames.h"

namespace DataSync {

// The constructor is private and ProcessSingleton is a friend, so other code can reach the
// catalogue only through this reference and cannot build a second one.
const DataSyncClientMessages& DataSyncClientMessages::Instance() {
    return ProcessSingleton<DataSyncClientMessages>::Instance();
}

// The identifiers have gaps: 8 to 49, 55, 60, 69 to 71, 110, 114, 117 and 148 have no text here.
// Callers name messages by plain number, so renumbering an entry would silently give them another
// text.
DataSyncClientMessages::DataSyncClientMessages() {
    // A TString object is needed for the joins below, since two plain literals cannot be added
    // with "+". Literals that merely stand side by side are merged by the compiler before any "+"
    // is applied.
    const TString p(kProductDisplayName);
    AddMessage(0, u"The " + p + u" is already running.");
    // The product name appears twice but is already filled in, so the message takes one argument,
    // the client.
    AddMessage(1, u"A different client %s is already signed in to the " + p +
                      u". To change the user, quit and restart the " + p + u".");
    AddMessage(2, u"The client is not signed in to the " + p +
                      u". To complete the request, start and sign in to the " + p + u".");
    // Same wording as message 2 under its own identifier; a change to the text has to be made in
    // both places.
    AddMessage(3, u"The client is not signed in to the " + p +
                      u". To complete the request, start and sign in to the " + p + u".");
    AddMessage(4, u"The client credentials are invalid. To complete the request, reset the client "
                  u"credentials, and sign in to the " +
                      p + u".");
    AddMessage(5, u"The client name conflicts. Please use different user credentials, and sign in to the " +
                      p + u".");
    AddMessage(6, u"The client name is not defined.");
    AddMessage(7, u"The login information of the client does not exist.");
    AddMessage(50, u"The data source is not defined.");
    AddMessage(51, u"The data source %s does not exist.");
    AddMessage(52, u"The data source file %s does not exist.");
    AddMessage(
        53,
        u"The data source refresh manager could not check for refresh status due to the following error: %s");
    AddMessage(54, u"The data source refresh manager could not update the data source schedules due to the "
                   u"following error: %s");
    AddMessage(56, p + u" must be elevated.");
    AddMessage(57, u"The configuration of the " + p + u" is not defined.");
    // Takes the cause as its argument, whereas message 102 reports a failed Essbase setup without
    // one.
    AddMessage(58, u"Failed to setup the Essbase environment due to the following error: %s");
    AddMessage(59, u"Failed to append a value to the curl list.");
    // Two arguments, the data source first and then the error. Messages 67, 85, 88, 89 and 90 keep
    // the same order. Both are plain text, so swapped arguments would still compile and give a
    // misleading message.
    AddMessage(61, u"Failed to connect to data source: %s due to the following error: %s");
    AddMessage(62, u"Failed to create the configuration directory of the " + p + u".");
    AddMessage(63, u"Failed to create the inter-process notifications event of the " + p +
                       u" due to the following error: %s");
    AddMessage(64, u"Failed to create the log directory of the " + p + u".");
    // The cause stands in the middle of the text, as in message 80, so the "Please try again."
    // sentence follows it directly and any full stop between them has to come from the argument.
    // The space at the end is part of the stored text.
    AddMessage(65,
               u"Could not connect to Veltara Online due to the following error: %s Please try again. Check "
               u"your internet connectivity and try again. If issue persists, contact Veltara Support. ");
    AddMessage(66, u"Failed to create the Crewbase connection due to the following error: %s");
    AddMessage(67, u"Failed to check whether data source: %s is using windows authentication due to the "
                   u"following error: %s");
    AddMessage(68, u"Failed to delete the client credentials because: %s");
    // A message whose identifier is given to TimerWorkerThread needs exactly one %s, because that
    // class passes a single failure text; this one and message 73 have that shape.
    AddMessage(
        72,
        u"Failed to execute the worker thread for refreshing data sources due to the following error: %s");
    AddMessage(
        73,
        u"Failed to execute the worker thread for monitoring the internet due to the following error: %s");
    AddMessage(74, u"Failed to get the JSON child node: %s because it does not exist.");
    AddMessage(75, u"Failed to get the trusted ticket for url: %s due to the following error: %s");
    AddMessage(76, u"Failed to initialize CURL: curl_easy_init.");
    AddMessage(77, u"Failed to initialize the " + p + u" due to the following error: %s");
    AddMessage(78, u"Failed to initialize the Crewbase component due to the following error: %s");
    AddMessage(79, u"Failed to load data source: %s from the repository.");
    AddMessage(80, u"Failed to perform web http(s) call to Veltara Online due to the following error: %s "
                   u"Please try again. Check your internet connectivity and try again. If issue persists, "
                   u"contact Veltara Support. ");
    // ParseSiteCollection raises this one, in category 0, for text that is no JSON object.
    AddMessage(81, u"Failed to parse the JSON string: %s");
    // Two arguments, the code and then the message. With "404" and "Not Found" the text ends in
    // "Response Code: 404, Response Message: Not Found".
    AddMessage(82, u"The web http(s) call to Veltara Online has failed due to invalid protocol. Check the "
                   u"configuration of the " +
                       p +
                       u" and try again. If issue persists, contact Veltara Support. Response Code: %s, "
                       u"Response Message: %s");
    // Six arguments, in the order of the labels: request, response, response code, error
    // identifier, error message, stack trace. A value that is not known still needs an empty
    // argument in its place, or the later ones would move under the wrong labels.
    AddMessage(83, u"The web http(s) call to Veltara Online has failed due to a response error. Check the "
                   u"configuration of the " +
                       p +
                       u" and try again. If issue persists, contact Veltara Support. RequestId: %s, "
                       u"ResponseId: %s, ResponseCode: %s, ErrorId: %s, ErrorMessage: %s, StackTrace: %s");
    AddMessage(84, u"Failed to read the client credentials because: %s");
    AddMessage(85, u"Failed to refresh data source: %s due to the following error: %s");
    AddMessage(86, u"Failed to read the JSON field: %s because it does not exist.");
    AddMessage(87, u"Failed to register the stop callback of the " + p + u" due to the following error: %s");
    AddMessage(88,
               u"Failed to retrieve the definition file of data source: %s due to the following error: %s");
    AddMessage(89, u"Failed to retrieve the file path of data source: %s due to the following error: %s");
    AddMessage(90, u"Failed to retrieve the uri of data source: %s due to the following error: %s");
    AddMessage(91, u"Failed to retrieve data source by uri: %s");
    // The name comes first and the project second; message 91 is the counterpart for a lookup by
    // URI and takes one argument.
    AddMessage(92, u"Failed to retrieve data source by name: %s and project: %s");
    AddMessage(93, u"Failed to retrieve the HTTP response code.");
    AddMessage(94, u"Failed to retrieve project: %s");
    AddMessage(95,
               u"Failed to send inter-process notification to the " + p + u" due to the following error: %s");
    // Messages 96 to 100 differ only by the kind of value being set. They have no placeholder, so
    // neither the option concerned nor curl's reason appears in the text.
    AddMessage(96, u"Failed to set the CURL boolean option.");
    AddMessage(97, u"Failed to set the CURL integer option.");
    AddMessage(98, u"Failed to set the CURL pointer option.");
    AddMessage(99, u"Failed to set the CURL string option.");
    AddMessage(100, u"Failed to set the CURL_OFF_T option.");
    AddMessage(101, u"Failed to set the inter-process notifications event due to the following error: %s");
    AddMessage(102, u"Failed to setup the Essbase environment.");
    AddMessage(103, u"Failed to setup the Firebird environment.");
    AddMessage(104, u"Failed to setup the Oracle environment.");
    // The argument is the limit as a number of seconds without a unit, since the unit is in the
    // text: "30" gives "The time limit of: 30 seconds".
    AddMessage(105, u"The time limit of: %s seconds for shutting down the worker thread for refreshing data "
                    u"sources has been reached.");
    AddMessage(106, u"Failed to stop the Veltara Online application.");
    AddMessage(107, u"Failed to stop the Crewbase component due to the following error: %s");
    AddMessage(108, u"Failed to wait on the inter-process notifications event of the " + p + u".");
    AddMessage(109, u"Failed to write the client credentials because: %s");
    AddMessage(111, u"Failed to uninstall the " + p + u" because: %s");
    AddMessage(112, u"Failed to unregister the client from Veltara Online due to the following error: %s");
    AddMessage(113,
               u"Failed to unregister the stop callback of the " + p + u" due to the following error: %s");
    AddMessage(115, u"There was an error parsing the data source.");
    AddMessage(116, u"Failed to open the inter-process notifications event of the " + p +
                        u" due to the following error: %s");
    AddMessage(118, u"Invalid char sets option.");
    AddMessage(119, u"The check data sync notifications interval must be a positive value.");
    // The lower bound comes first, then the upper one, both in seconds: "60" and "3600" read
    // "between: 60 seconds to 3600 seconds". Messages 126 and 130 work the same way.
    AddMessage(120, u"The check refresh data sources interval is invalid. The allowed range is between: %s "
                    u"seconds to %s seconds.");
    AddMessage(121, u"The client sign-in information is invalid because: %s");
    AddMessage(122, u"Invalid content type option.");
    AddMessage(123, u"The data source credentials are invalid due to the following reason: %s");
    AddMessage(124, u"The data source refresh error type: %s is not supported.");
    AddMessage(125, u"The data source refresh type: %s is not supported.");
    AddMessage(126, u"The download refresh schedules interval is invalid. The allowed range is between: %s "
                    u"seconds to %s seconds.");
    // Names the same two protocols that ProxyProtocolFromQtProxyType can yield besides none;
    // support for another one has to be added to this text too.
    AddMessage(127, u"The network protocol is invalid. The valid protocol types are: HTTP, and SOCKS5.");
    // Only a minimum is reported here, so there is one argument, unlike the range messages around
    // it.
    AddMessage(128, u"The restart interval of the " + p + u" can not be less than : %s seconds.");
    AddMessage(129, u"The service URL: %s is invalid.");
    AddMessage(130,
               u"The shutdown timeout is invalid. The allowed range is between: %s seconds to %s seconds.");
    AddMessage(131, u"The user credentials are invalid due to the following reason: %s");
    // Messages 132 to 146 take no arguments: each text names the missing object itself, so every
    // kind of object needs an entry of its own.
    AddMessage(132, u"The authenticated user can not be null.");
    AddMessage(133, u"The client login information can not be null.");
    AddMessage(134, u"The data source can not be null.");
    AddMessage(135, u"The name of the data source can not be null.");
    AddMessage(136, u"The data source refresh settings can not be null.");
    AddMessage(137, u"The settings of the data source can not be null.");
    AddMessage(138, u"The settings of the data sources can not be null.");
    AddMessage(139, u"The configuration can not be null.");
    AddMessage(140, u"The data sync notification handler can not be null.");
    AddMessage(141, u"The proxy server can not be null.");
    AddMessage(142, u"The QCore application object can not be null.");
    AddMessage(143, u"The service connection settings object can not be null.");
    AddMessage(144, u"The user credentials can not be null.");
    AddMessage(145, u"The user repository directory can not be null.");
    AddMessage(146, u"The Crewbase Startable object can not be null.");
    AddMessage(147, u"Cannot refresh data source: %s because another refresh task is in progress.");
    // SiteCollection::Add raises this one, in category 0, for an empty pointer.
    AddMessage(149, u"The site is not defined.");
    AddMessage(150, u"The site URI is not defined.");
    AddMessage(151, u"The user name is not defined.");
    AddMessage(152, u"The user password is not defined.");
}

DataSyncClientMessages::~DataSyncClientMessages() = default;

} // namespace DataSync
