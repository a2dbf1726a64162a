/*
 * Turns the link and password into UTF-8, asks the service for the location through
 * callWithReLogin, and folds the call's result into a LocationAnswer.
 */
#include "core/locationrequest.h"

#include "api/apiresult.h"
#include "api/sessionapi.h"
#include "core/servicecall.h"

LocationAnswer requestDownloadLocation(const QString& shareLink, const QString& password, bool zip,
                                       const ReLoginCredentials& credentials) {
    const std::string link = shareLink.toUtf8().toStdString();
    const std::string filePassword = password.toUtf8().toStdString();
    std::string location;
    const ServiceCallResult result =
        callWithReLogin<brisko::sessionapi>(credentials, [&](brisko::sessionapi& api) {
            // Written on each attempt, so a repeat after a re-login replaces the first attempt's
            // location.
            location = api.download(link, filePassword, zip);
            return api.get_error_code() == brisko::kCodeSuccess;
        });
    LocationAnswer answer;
    answer.code = result.code == brisko::kCodeServiceOk ? brisko::kCodeSuccess : result.code;
    answer.message = QString::fromUtf8(result.message.c_str());
    answer.seen = result.seen;
    // The location is read as Latin-1, unlike the message, which is decoded as UTF-8.
    answer.location = QString::fromLatin1(location.c_str());
    return answer;
}
