// @vitest-environment node
import { BARRA_CHEIA, proximoEstadoDaBarra } from "../src/tela/layoutBarra";

describe("o layout da barra de ferramentas", () => {
  it.each([
    // The full layout fits: it stays.
    { atual: BARRA_CHEIA, disponivel: 900, ocupada: 900, compacta: false, cheia: 0 },
    // Less than a pixel over is rounding.
    { atual: BARRA_CHEIA, disponivel: 900, ocupada: 900.8, compacta: false, cheia: 0 },
    // Overflowing: compact, remembering the width the full layout needs.
    { atual: BARRA_CHEIA, disponivel: 800, ocupada: 960, compacta: true, cheia: 960 },
    // Compact, and the window is still narrower than the full need.
    {
      atual: { compacta: true, larguraCheia: 960 },
      disponivel: 959,
      ocupada: 500,
      compacta: true,
      cheia: 960,
    },
    // Compact, and the window now has the full need: full again.
    {
      atual: { compacta: true, larguraCheia: 960 },
      disponivel: 960,
      ocupada: 500,
      compacta: false,
      cheia: 960,
    },
  ])("com $disponivel px para $ocupada px, compacta é $compacta", ({ atual, disponivel, ocupada, compacta, cheia }) => {
    expect(proximoEstadoDaBarra(atual, disponivel, ocupada)).toEqual({ compacta, larguraCheia: cheia });
  });

  it("volta ao layout cheio, mede de novo e fica compacta se o conteúdo cresceu", () => {
    let estado = proximoEstadoDaBarra(BARRA_CHEIA, 800, 960);
    estado = proximoEstadoDaBarra(estado, 1000, 600);
    expect(estado.compacta).toBe(false);
    // The full layout, measured again, now needs more (a longer label).
    estado = proximoEstadoDaBarra(estado, 1000, 1100);
    expect(estado).toEqual({ compacta: true, larguraCheia: 1100 });
    // And stays compact: no flicker between the two.
    expect(proximoEstadoDaBarra(estado, 1000, 600)).toBe(estado);
  });
});
