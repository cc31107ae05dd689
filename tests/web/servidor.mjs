// A static file server for one folder, on 127.0.0.1 and a free port, that
// records the path of every request it answers.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const TIPOS = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".ttf": "font/ttf",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".json": "application/json",
};

export async function servirPasta(pasta) {
  const raiz = path.resolve(pasta);
  const pedidos = [];
  const servidor = http.createServer((req, res) => {
    const caminho = decodeURIComponent(new URL(req.url, "http://x").pathname);
    pedidos.push(caminho);
    const arquivo = path.join(raiz, caminho.endsWith("/") ? `${caminho}index.html` : caminho);
    if (!arquivo.startsWith(raiz + path.sep) || !fs.existsSync(arquivo) || !fs.statSync(arquivo).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      "content-type": TIPOS[path.extname(arquivo)] ?? "application/octet-stream",
    });
    fs.createReadStream(arquivo).pipe(res);
  });
  await new Promise((ok) => servidor.listen(0, "127.0.0.1", ok));
  return {
    origem: `http://127.0.0.1:${servidor.address().port}`,
    pedidos,
    fechar: () => new Promise((ok) => servidor.close(ok)),
  };
}
