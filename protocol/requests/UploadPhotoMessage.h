#pragma once

#include <QString>

#include "protocol/requests/RawTextMessage.h"
#include "protocol/requests/TableRequest.h"

// Upload of one ID-card photo as Base64 text (the parameter "photoStr");
// the reply text is the stored file's id.
class UploadPhotoMessage : public TableRequest<UploadPhotoMessage, RawTextMessage> {
 public:
  static constexpr const char *kClassName = "UploadPhotoMessage";

  QString saveId;

 protected:
  void keepReply(const QString &reply) override { saveId = reply; }
};
