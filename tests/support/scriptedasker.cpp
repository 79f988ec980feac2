#include "support/scriptedasker.h"

#include <QtTest>

std::optional<QString> ScriptedAsker::askFile(const toolkit::FileRequest& request)
{
    fileRequests.push_back(request);
    if (files_.empty()) {
        ++unanswered;
        qWarning("file dialog \"%s\" asked with no answer queued", qPrintable(request.title));
        return std::nullopt;
    }
    // Moved out member by member: gcc 12 wrongly calls a copied optional<QString> maybe-uninitialized.
    std::optional<QString> answer;
    if (files_.front().has_value())
        answer.emplace(std::move(*files_.front()));
    files_.pop_front();
    return answer;
}

toolkit::BoxAnswer ScriptedAsker::askBox(const toolkit::BoxRequest& request)
{
    boxRequests.push_back(request);
    if (boxes_.empty()) {
        ++unanswered;
        qWarning("box \"%s\" asked with no answer queued", qPrintable(request.text));
        return toolkit::BoxAnswer::Cancel;
    }
    auto answer = boxes_.front();
    boxes_.pop_front();
    return answer;
}

std::optional<QString> ScriptedAsker::askText(const toolkit::TextRequest& request)
{
    textRequests.push_back(request);
    if (texts_.empty()) {
        ++unanswered;
        qWarning("text question \"%s\" asked with no answer queued", qPrintable(request.caption));
        return std::nullopt;
    }
    auto answer = texts_.front();
    texts_.pop_front();
    return answer;
}
