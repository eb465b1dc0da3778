/*
 * Turns build-time macros into the push client's options and their JSON form, with a fallback for
 * each macro the build leaves undefined.
 */
#include "core/push/default_firebase_options.h"

#ifndef QH_PUSH_API_KEY
#define QH_PUSH_API_KEY ""
#endif
#ifndef QH_PUSH_APP_ID
#define QH_PUSH_APP_ID ""
#endif
#ifndef QH_PUSH_SENDER_ID
#define QH_PUSH_SENDER_ID ""
#endif
#ifndef QH_PUSH_PROJECT_ID
#define QH_PUSH_PROJECT_ID "quorvel-41ab7"
#endif
#ifndef QH_PUSH_AUTH_DOMAIN
#define QH_PUSH_AUTH_DOMAIN ""
#endif
#ifndef QH_PUSH_STORAGE_BUCKET
#define QH_PUSH_STORAGE_BUCKET ""
#endif

namespace hub {

nlohmann::json FirebaseOptions::toJson() const {
  return {{"apiKey", apiKey},       {"appId", appId},           {"messagingSenderId", messagingSenderId},
          {"projectId", projectId}, {"authDomain", authDomain}, {"storageBucket", storageBucket}};
}

// The initialisation is positional: the macros must keep the field order of FirebaseOptions, as
// all six are strings and a swap would still compile.
FirebaseOptions DefaultFirebaseOptions::web() {
  return FirebaseOptions{QH_PUSH_API_KEY,    QH_PUSH_APP_ID,      QH_PUSH_SENDER_ID,
                         QH_PUSH_PROJECT_ID, QH_PUSH_AUTH_DOMAIN, QH_PUSH_STORAGE_BUCKET};
}

}  // namespace hub
