#pragma once

enum class HttpBodyKind {
    None,       // GET
    Raw,        // `body` sent as is with `contentType`
    Form,       // `fields` url-encoded
    Multipart,  // `fields` and `files` as multipart/form-data
};
