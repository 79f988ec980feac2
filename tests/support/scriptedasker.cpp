// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scriptedasker.h"

#include <QtTest>

namespace {

// Moved out member by member: gcc 12 wrongly calls a copied optional<QString> maybe-uninitialized.
std::optional<QString> takeFront(std::deque<std::optional<QString>>& queue)
{
    std::optional<QString> answer;
    // An entry can be queued and still hold no value, a scripted cancel: it comes out as nullopt
    // with no warning and no count. The callers test for an empty queue first, since front() needs
    // an element.
    if (queue.front().has_value())
        answer.emplace(std::move(*queue.front()));
    queue.pop_front();
    return answer;
}

}  // namespace

std::optional<QString> ScriptedAsker::askFile(const toolkit::FileRequest& request)
{
    // Kept before the queue is looked at, so a question that finds no answer can still be checked
    // afterwards.
    fileRequests.push_back(request);
    if (files_.empty()) {
        ++unanswered;
        qWarning("file dialog \"%s\" asked with no answer queued", qPrintable(request.title));
        return std::nullopt;
    }
    return takeFront(files_);
}

toolkit::BoxAnswer ScriptedAsker::askBox(const toolkit::BoxRequest& request)
{
    boxRequests.push_back(request);
    if (boxes_.empty()) {
        ++unanswered;
        qWarning("box \"%s\" asked with no answer queued", qPrintable(request.text));
        return toolkit::BoxAnswer::Cancel;
    }
    // Copied out first, since pop_front destroys the element that front() refers to.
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
    return takeFront(texts_);
}
